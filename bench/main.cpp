// The frame-cost benchmark: flies a long scripted flight headless through the
// game's own frame, drawing every frame at 960x720, and tells what a frame
// costs in each phase against the cost of one alpha blend of a whole frame.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/creation_counts.h"
#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "bench/recording_cost.h"
#include "game/asset_dir.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/startup.h"

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 720;
constexpr int DT_MS = 17;
constexpr std::uint64_t SEED = 1;
constexpr int YARDSTICK_REPEATS = 300;

// Targets: frame costs in yardsticks (one blend of a whole frame), the rest absolute.
constexpr double MEDIAN_TARGET = 3;
constexpr double P99_TARGET = 6;
constexpr double RSS_TARGET_MB = 150;
constexpr double FIRST_FRAME_TARGET_MS = 300;

struct PhaseCosts {
    std::vector<double> frame_ms;
    std::size_t clouds_at_end = 0;
    std::size_t most_clouds = 0;
};

struct Measurements {
    std::array<PhaseCosts, PHASE_COUNT> phases;
    double first_frame_wall_ms = 0;  // from the process's start
    double first_frame_cpu_ms = 0;
    // What the frames after the first made.
    CreationCounts made;
    long frames_making_images = 0;  // frames that made a surface or texture
    long frames_turning_twice = 0;  // frames that turned the aircraft more than once
};

// Flies the plan to its end, timing every frame; throws when the flight
// goes wrong, so that no figure comes from another flight than planned.
Measurements fly_measured(Game& game) {
    const FlightPlan plan = make_flight_plan();
    const std::vector<WindowEvent> no_events;
    Measurements m;
    long far_frames = 0;
    while (!flight_done(game, far_frames)) {
        if (game.frame >= MAX_FRAMES) throw std::runtime_error("not far enough after " + std::to_string(MAX_FRAMES) + " frames");
        const HeldKeys keys = keys_for_frame(plan, game.frame + 1);
        const CreationCounts before = creation_counts();
        const double start = cpu_ms();
        const FrameResult result = run_frame(game, DT_MS, keys, no_events);
        const double cost = cpu_ms() - start;
        const CreationCounts made = creation_counts() - before;
        if (result != FrameResult::running)
            throw std::runtime_error("the flight ended at frame " + std::to_string(game.frame) +
                                     "; the flight plan no longer flies this aircraft");

        if (game.frame == 1) {
            m.first_frame_wall_ms = process_age_ms();
            m.first_frame_cpu_ms = process_cpu_ms();
        } else {
            m.made = m.made + made;
            if (made.surfaces + made.textures > 0) ++m.frames_making_images;
            if (made.turned_sprites > 1) ++m.frames_turning_twice;
        }
        const Phase phase = phase_of(plan, game);
        PhaseCosts& costs = m.phases[static_cast<std::size_t>(phase)];
        costs.frame_ms.push_back(cost);
        costs.clouds_at_end = game.clouds.size();
        costs.most_clouds = std::max(costs.most_clouds, game.clouds.size());
        if (phase == Phase::far_flight) ++far_frames;
    }
    return m;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// Prints the figures and the targets; true when every target is met.
bool report(const Game& game, const Measurements& m, double yardstick, double rss_mb, const std::string& load_at_start) {
    const Plane& plane = *game.plane;
    std::printf("flightsim-bench: %ld frames of %d ms at %dx%d, clouds seeded with %llu\n", game.frame, DT_MS, WIDTH,
                HEIGHT, static_cast<unsigned long long>(SEED));
    std::printf("  ended at %.0f m, %.0f m high, %.1f m/s\n", plane.position, plane.altitude, plane.horizontal_speed);
    std::printf("yardstick: one alpha blend of a whole %dx%d frame: %.3f ms (median of %d)\n", WIDTH, HEIGHT, yardstick,
                YARDSTICK_REPEATS);

    std::printf("\nframe CPU time (simulation and all drawing), per phase:\n");
    std::printf("  %-7s %7s %9s %7s %9s %7s %14s\n", "phase", "frames", "median", "x yard", "p99", "x yard",
                "clouds (max)");
    double worst_median = 0;
    double worst_p99 = 0;
    for (int n = 0; n < PHASE_COUNT; ++n) {
        const PhaseCosts& costs = m.phases[static_cast<std::size_t>(n)];
        const double median = quantile(costs.frame_ms, 0.5);
        const double p99 = quantile(costs.frame_ms, 0.99);
        worst_median = std::max(worst_median, median);
        worst_p99 = std::max(worst_p99, p99);
        std::printf("  %-7s %7zu %6.3f ms %7.2f %6.3f ms %7.2f %7zu (%zu)\n", phase_name(static_cast<Phase>(n)),
                    costs.frame_ms.size(), median, median / yardstick, p99, p99 / yardstick, costs.clouds_at_end,
                    costs.most_clouds);
    }

    std::printf("\nstart-up to the first finished frame: %.1f ms of CPU time (%.0f ms of wall time)\n",
                m.first_frame_cpu_ms, m.first_frame_wall_ms);
    std::printf("load average at the start: %s, at the end: %s (other work on the machine slows wall time)\n",
                load_at_start.c_str(), load_average().c_str());
    std::printf("peak resident memory: %.1f MB\n", rss_mb);
    std::printf("made by the frames after the first: %ld surfaces and %ld textures (in %ld frames), %ld text lines, "
                "%ld turned aircraft (%ld frames turned it more than once)\n",
                m.made.surfaces, m.made.textures, m.frames_making_images, m.made.text_lines, m.made.turned_sprites,
                m.frames_turning_twice);

    const bool median_met = worst_median <= MEDIAN_TARGET * yardstick;
    const bool p99_met = worst_p99 <= P99_TARGET * yardstick;
    const bool rss_met = rss_mb < RSS_TARGET_MB;
    const bool first_frame_met = m.first_frame_cpu_ms <= FIRST_FRAME_TARGET_MS;
    const bool nothing_made = m.made.surfaces == 0 && m.made.textures == 0 && m.frames_turning_twice == 0;
    std::printf("\ntargets:\n");
    std::printf("  median <= %.0fx yardstick in every phase (worst %.2fx): %s\n", MEDIAN_TARGET, worst_median / yardstick,
                verdict(median_met));
    std::printf("  p99 <= %.0fx yardstick in every phase (worst %.2fx): %s\n", P99_TARGET, worst_p99 / yardstick,
                verdict(p99_met));
    std::printf("  peak resident memory < %.0f MB (%.1f MB): %s\n", RSS_TARGET_MB, rss_mb, verdict(rss_met));
    std::printf("  first frame within %.0f ms of CPU time (%.1f ms): %s; of wall time (%.0f ms): %s\n",
                FIRST_FRAME_TARGET_MS, m.first_frame_cpu_ms, verdict(first_frame_met), m.first_frame_wall_ms,
                verdict(m.first_frame_wall_ms <= FIRST_FRAME_TARGET_MS));
    std::printf("  nothing made per frame but the turned aircraft and changed text: %s\n", verdict(nothing_made));
    const bool all_met = median_met && p99_met && rss_met && first_frame_met && nothing_made;
    std::printf("all targets %s\n", all_met ? "met" : "NOT met");
    return all_met;
}

}  // namespace

int main(int, char**) {
    process_age_ms();  // counts from here if the process's start cannot be read
    const std::string load_at_start = load_average();
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    int status = 0;
    try {
        if (enter_asset_dir().empty()) throw std::runtime_error("no assets folder found");
        StartOptions options;
        options.W = WIDTH;
        options.H = HEIGHT;
        options.seed = SEED;
        const auto game = start_headless(options);

        const Measurements m = fly_measured(*game);
        const double yardstick = frame_blend_ms(WIDTH, HEIGHT, YARDSTICK_REPEATS);
        report(*game, m, yardstick, peak_rss_mb(), load_at_start);
        print_recording_cost(measure_recording_cost(WIDTH, HEIGHT, SEED));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim-bench: %s\n", error.what());
        status = 1;
    }
    shut_down_graphics();
    return status;
}
