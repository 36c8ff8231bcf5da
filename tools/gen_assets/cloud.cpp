// A fair-weather cumulus drawn as pixel art: a few flat tones, lit from
// above, and a see-through rim in two steps. The game stretches it by whole
// factors up to four along either axis, so its shapes are chosen to survive
// that: the lobes are wider than tall (stretched upwards they turn round,
// not into spires), the crown is broad, and the base is a shallow curve.
// The tone and alpha edges are antialiased, which tells a smooth stretch
// where each edge lies between the pixels.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "shapes.h"

namespace gen {

namespace {

struct Lobe {
    double x, y, rx, ry;
};

// Back to front: the lower lobes are nearer and cover the ones behind.
constexpr Lobe kLobes[] = {
    // crown
    {41, 13, 15, 6.5},
    {57, 11.5, 15, 6.5},
    {72, 15, 11, 6},
    // shoulders
    {22, 22, 13, 7},
    {37, 20, 15, 8},
    {62, 20, 16, 8},
    {80, 25, 11, 6.5},
    // front
    {10, 32, 8, 6},
    {25, 31, 14, 7},
    {45, 30, 16, 8},
    {65, 31, 16, 7.5},
    {84, 33, 9, 6},
};
// The body, filling between the lobes, and the base: a wide, shallow lobe, so
// the underside curves up at both ends.
constexpr Lobe kBody = {48, 28, 30, 10};
constexpr Lobe kBase = {48, 36, 42, 7};

constexpr Rgba kTones[] = {rgb(255, 255, 255), rgb(241, 245, 251), rgb(220, 229, 242), rgb(196, 209, 230),
                           rgb(174, 190, 218)};
constexpr int kToneCount = sizeof kTones / sizeof kTones[0];
// The rim's two see-through steps, outermost first, and their width.
constexpr std::uint8_t kRimAlpha[] = {96, 176};
constexpr double kRimStep = 1.0;
constexpr int kSamples = 4;  // per pixel and axis, for the antialiased edges

// Scaled distance to a lobe's edge, negative inside.
double lobe_distance(const Lobe& l, double x, double y) {
    return (std::hypot((x - l.x) / l.rx, (y - l.y) / l.ry) - 1.0) * std::min(l.rx, l.ry);
}

double cloud_distance(double x, double y) {
    double d = std::min(lobe_distance(kBase, x, y), lobe_distance(kBody, x, y));
    for (const Lobe& l : kLobes) d = smooth_min(d, lobe_distance(l, x, y), 2.5);
    return d;
}

// Light on the front-most lobe at (x, y), each lobe a ball lit from above
// and a little from the left.
double lobe_light(double x, double y) {
    double light = 0.3;  // the filler between lobes
    for (const Lobe& l : kLobes) {
        const double nx = (x - l.x) / l.rx;
        const double ny = (y - l.y) / l.ry;
        const double rr = nx * nx + ny * ny;
        if (rr > 1.0) continue;
        light = std::clamp(-0.35 * nx - 0.8 * ny + 0.45 * std::sqrt(1.0 - rr), 0.0, 1.0);
    }
    return light;
}

int tone_at(double x, double y) {
    // Lit from above and a little from the left: the whole cloud darkens
    // toward its base and its right, and each lobe on its shaded side.
    const double shade = (1.0 - lobe_light(x, y)) * 1.6 + std::clamp((y - 12.0) / 30.0, 0.0, 1.0) * 2.8 +
                         std::clamp((x - 40.0) / 50.0, 0.0, 1.0) * 0.6;
    return std::clamp(static_cast<int>(shade), 0, kToneCount - 1);
}

std::uint8_t alpha_at(double x, double y) {
    const double d = cloud_distance(x, y);
    if (d > 0.0) return 0;
    if (d > -kRimStep) return kRimAlpha[0];
    if (d > -2.0 * kRimStep) return kRimAlpha[1];
    return 255;
}

}  // namespace

Image draw_cloud() {
    Image img(96, 48);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mean of the samples, each colour weighted by its alpha.
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = x + (i + 0.5) / kSamples;
                    const double sy = y + (j + 0.5) / kSamples;
                    const double sa = alpha_at(sx, sy);
                    if (sa == 0) continue;
                    const Rgba c = kTones[tone_at(sx, sy)];
                    r += c.r * sa;
                    g += c.g * sa;
                    b += c.b * sa;
                    a += sa;
                }
            if (a == 0) continue;
            img.set(
                x, y,
                rgb(static_cast<int>(std::lround(r / a)), static_cast<int>(std::lround(g / a)),
                    static_cast<int>(std::lround(b / a)), static_cast<int>(std::lround(a / (kSamples * kSamples)))));
        }
    return img;
}

}  // namespace gen
