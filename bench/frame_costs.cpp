/*
 * Reads clocks and memory figures from the system, reduces lists of timings to quantiles, and
 * times a reference alpha blend. Every clock reading is turned into milliseconds as a double, so
 * costs are got by subtracting two readings of the same clock; readings of different clocks must
 * not be mixed. The blend cost is built from the other helpers here: it takes wall and thread CPU
 * readings around each blit and keeps the medians.
 */
#include "bench/frame_costs.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "render/canvas.h"

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

namespace {

// The boot clock keeps counting while the machine is suspended, as the start time in /proc does;
// the monotonic clock would drift from it.
double boot_clock_ms() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The process's start, in ms of the boot clock: field 22 of /proc/self/stat,
// counted after the command name, which may hold spaces.
double process_start_ms() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) return -1;
    // Skips the bracket and the space after it, so the first word read is field 3.
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    // The field counts clock ticks: 12345 at 100 ticks a second gives 123450 ms.
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22) return std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return -1;
}

}  // namespace

double process_age_ms() {
    // Set once, on the first call. When the start cannot be read, ages count from that call, so it
    // has to come early.
    static const double start = [] {
        const double s = process_start_ms();
        return s >= 0 ? s : boot_clock_ms();
    }();
    return boot_clock_ms() - start;
}

std::string load_average() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // For 300 samples and q 0.99 the rank is 297, so index 296 is taken; q 0 gives rank 0, which
    // the clamp raises to 1.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

double wall_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

BlendCost frame_blend(int w, int h, int repeats) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame || !picture) throw std::runtime_error(std::string("cannot make the yardstick: ") + SDL_GetError());
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 87, 184, 250));
    // Every pixel translucent (alpha 1 to 254), in varied colours, so no
    // blitter can take a shortcut.
    SDL_LockSurface(picture);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixel_line(picture, y);
        for (int x = 0; x < w; ++x) {
            // The remainder is 0 to 253, so adding 1 keeps alpha off both 0 and 255.
            const Uint32 alpha = 1 + static_cast<Uint32>(x + 3 * y) % 254;
            row[x] = alpha << 24 | static_cast<Uint32>(x & 0xff) << 16 | static_cast<Uint32>(y & 0xff) << 8 |
                     static_cast<Uint32>((x + y) & 0xff);
        }
    }
    SDL_UnlockSurface(picture);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);

    std::vector<double> wall;
    std::vector<double> cpu;
    for (int n = 0; n < repeats; ++n) {
        // Made anew for each blit, because SDL writes the clipped rectangle back into it.
        SDL_Rect whole{0, 0, w, h};
        const double wall_start = wall_ms();
        const double cpu_start = cpu_ms();
        SDL_BlitSurface(picture, nullptr, frame, &whole);
        cpu.push_back(cpu_ms() - cpu_start);
        wall.push_back(wall_ms() - wall_start);
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(frame);
    return {quantile(wall, 0.5), quantile(cpu, 0.5)};
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}
