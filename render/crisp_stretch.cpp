#include "render/crisp_stretch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/canvas.h"

namespace {

constexpr Uint32 WORK_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// A colour or alpha level is one of the picture's own when it fills at least
// this share of the pixels; the blends along its edges each fill far less.
constexpr double MAIN_SHARE = 0.02;

struct Rgba {
    double r, g, b, a;
};

Rgba unpack(Uint32 p) {
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF),
            static_cast<double>(p >> 24)};
}

Uint32 pack(int r, int g, int b, int a) {
    return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 |
           static_cast<Uint32>(b);
}

// The picture's pixels in one known layout, whatever its own format.
std::vector<Uint32> pixels_of(const Sprite& image) {
    SDL_Surface* work = SDL_ConvertSurfaceFormat(image.surface, WORK_FORMAT, 0);
    if (!work) throw std::runtime_error(std::string("cannot read an image: ") + SDL_GetError());
    std::vector<Uint32> out(static_cast<std::size_t>(image.w) * static_cast<std::size_t>(image.h));
    for (int y = 0; y < image.h; ++y)
        SDL_memcpy(&out[grid_index(0, y, image.w)], pixel_line(work, y), static_cast<std::size_t>(image.w) * 4);
    SDL_FreeSurface(work);
    return out;
}

struct MainLevels {
    std::vector<Uint32> colours;  // RGB, alpha bits clear
    std::vector<int> alphas;      // besides 0, which always is one
};

MainLevels main_levels(const std::vector<Uint32>& pixels) {
    std::map<Uint32, long> colours;
    std::map<int, long> alphas;
    long visible = 0;
    for (Uint32 p : pixels) {
        if ((p >> 24) == 0) continue;
        ++visible;
        ++alphas[static_cast<int>(p >> 24)];
        ++colours[p & 0xFFFFFF];
    }
    const double enough = MAIN_SHARE * static_cast<double>(visible);
    MainLevels levels;
    for (const auto& [a, n] : alphas)
        if (static_cast<double>(n) >= enough) levels.alphas.push_back(a);
    for (const auto& [c, n] : colours)
        if (static_cast<double>(n) >= enough) levels.colours.push_back(c);
    return levels;
}

int nearest_alpha(const std::vector<int>& alphas, double a) {
    if (alphas.empty()) return static_cast<int>(std::lround(a));
    int best = 0;
    for (int level : alphas)
        if (std::abs(level - a) < std::abs(best - a)) best = level;
    return best;
}

Uint32 nearest_colour(const std::vector<Uint32>& colours, const Rgba& c) {
    Uint32 best = 0;
    double best_distance = 1e300;
    for (Uint32 level : colours) {
        const Rgba l = unpack(level);
        const double d = (l.r - c.r) * (l.r - c.r) + (l.g - c.g) * (l.g - c.g) + (l.b - c.b) * (l.b - c.b);
        if (d < best_distance) {
            best_distance = d;
            best = level;
        }
    }
    return best;
}

// Where the centre of output pixel i falls among n input pixels stretched to
// m: the two input pixels either side and the weight of the second.
struct Tap {
    int first, second;
    double weight;
};
Tap tap(int i, int n, int m) {
    const double s = (i + 0.5) * n / m - 0.5;
    const int first = static_cast<int>(std::floor(s));
    return {std::clamp(first, 0, n - 1), std::clamp(first + 1, 0, n - 1), s - first};
}

// One output pixel from its four input pixels and their weights: colours
// weighted by their alpha, so the transparent pixels around the subject lend
// it no colour, then put on the main levels.
Uint32 crisp_pixel(const MainLevels& levels, const Uint32 (&pixels)[4], const double (&weights)[4]) {
    Rgba sum{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const Rgba p = unpack(pixels[i]);
        const double wa = weights[i] * p.a;
        sum = {sum.r + wa * p.r, sum.g + wa * p.g, sum.b + wa * p.b, sum.a + wa};
    }
    const int alpha = nearest_alpha(levels.alphas, sum.a);
    if (alpha == 0) return 0;
    const Rgba colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 0};
    if (!levels.colours.empty()) return nearest_colour(levels.colours, colour) | static_cast<Uint32>(alpha) << 24;
    return pack(static_cast<int>(std::lround(colour.r)), static_cast<int>(std::lround(colour.g)),
                static_cast<int>(std::lround(colour.b)), alpha);
}

}  // namespace

SpriteHandle stretch_crisply(const Sprite& image, int w, int h) {
    const std::vector<Uint32> in = pixels_of(image);
    const MainLevels levels = main_levels(in);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, WORK_FORMAT);
    if (!out) throw std::runtime_error(std::string("cannot create an image: ") + SDL_GetError());
    std::vector<Tap> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) columns[static_cast<std::size_t>(x)] = tap(x, image.w, w);
    auto at = [&](int x, int y) {
        return in[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.w) + static_cast<std::size_t>(x)];
    };
    // Most output pixels lie in the clear surroundings or inside one flat
    // tone, where all four input pixels are the same: those take the shortcut.
    Uint32 last_same = 0;
    Uint32 last_result = 0;
    for (int y = 0; y < h; ++y) {
        const Tap ty = tap(y, image.h, h);
        std::uint32_t* row = pixel_line(out, y);
        for (int x = 0; x < w; ++x) {
            const Tap& tx = columns[static_cast<std::size_t>(x)];
            const Uint32 pixels[4] = {at(tx.first, ty.first), at(tx.second, ty.first), at(tx.first, ty.second),
                                      at(tx.second, ty.second)};
            const bool same = pixels[0] == pixels[1] && pixels[0] == pixels[2] && pixels[0] == pixels[3];
            if (same && (pixels[0] >> 24) == 0) {
                row[x] = 0;
                continue;
            }
            if (same && pixels[0] == last_same && last_result != 0) {
                row[x] = last_result;
                continue;
            }
            const double weights[4] = {(1 - tx.weight) * (1 - ty.weight), tx.weight * (1 - ty.weight),
                                       (1 - tx.weight) * ty.weight, tx.weight * ty.weight};
            row[x] = crisp_pixel(levels, pixels, weights);
            if (same) {
                last_same = pixels[0];
                last_result = row[x];
            }
        }
    }
    if (image.surface->format->format != WORK_FORMAT) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(out, image.surface->format->format, 0);
        SDL_FreeSurface(out);
        if (!converted) throw std::runtime_error(std::string("cannot convert an image: ") + SDL_GetError());
        out = converted;
    }
    return std::make_shared<const Sprite>(out);
}
