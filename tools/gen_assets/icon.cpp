// The application icon: the game's own airliner climbing away from a runway
// under the game's sky, on a rounded square.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "palette.h"
#include "pictures.h"
#include "shapes.h"

namespace gen {

namespace {

constexpr double kCorner = 40.0;
constexpr double kHorizon = 0.72 * kIconSize;
constexpr double kPlaneScale = 0.42;  // of the picture's own size
constexpr double kClimbDegrees = 12.0;

constexpr Rgba kSkyHigh = rgb(44, 132, 214);
constexpr Rgba kSkyLow = rgb(87, 184, 250);  // the game's sky colour
constexpr Rgba kRunway = rgb(92, 94, 93);    // the game's grey

// The aircraft picture, nose to the right as the game shows it, turned nose
// up and shrunk; each icon pixel averages a 4 x 4 grid of points of the
// picture (in premultiplied alpha, so the edges do not darken).
void draw_aircraft(Image& icon, const Image& plane, double cx, double cy) {
    constexpr int kSamples = 4;
    const double a = kClimbDegrees * std::numbers::pi / 180.0;
    const double pw = plane.width();
    const double ph = plane.height();
    const int reach = static_cast<int>(pw * kPlaneScale / 2) + 2;
    for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
        for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
            double r = 0, g = 0, b = 0, alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double dx = x + (sx + 0.5) / kSamples - cx;
                    const double dy = y + (sy + 0.5) / kSamples - cy;
                    // Undo the turn (nose up is counter-clockwise on screen), then the shrink.
                    const double ux = (dx * std::cos(a) - dy * std::sin(a)) / kPlaneScale;
                    const double uy = (dx * std::sin(a) + dy * std::cos(a)) / kPlaneScale;
                    // Mirrored: the picture's nose points left.
                    const Rgba c =
                        plane.get(static_cast<int>(std::floor(pw / 2 - ux)), static_cast<int>(std::floor(ph / 2 + uy)));
                    const double ca = c.a / 255.0;
                    r += c.r * ca;
                    g += c.g * ca;
                    b += c.b * ca;
                    alpha += ca;
                }
            if (alpha <= 0) continue;
            const Rgba c = rgb(static_cast<int>(std::lround(r / alpha)), static_cast<int>(std::lround(g / alpha)),
                               static_cast<int>(std::lround(b / alpha)));
            icon.blend(x, y, c, alpha / (kSamples * kSamples));
        }
}

}  // namespace

Image draw_icon() {
    Image icon(kIconSize, kIconSize);
    const Polygon square = rect(0, 0, kIconSize, kIconSize);
    // Sky, brighter toward the horizon.
    fill(icon, square, [](double, double y) { return mix(kSkyHigh, kSkyLow, std::clamp(y / kHorizon, 0.0, 1.0)); });
    // Rolling grass below the horizon, and the runway across it.
    const Polygon grass = band(
        0, kIconSize, [](double x) { return kHorizon - 6 * std::sin(x / 31.0) - 4 * std::sin(x / 13.0 + 1); },
        [](double) { return double(kIconSize); }, 64);
    fill(icon, grass, [](double, double y) {
        return mix(pal::grass, pal::grass_dark, std::clamp((y - kHorizon) / 70.0, 0.0, 1.0));
    });
    fill(icon, rect(0, kIconSize - 46, kIconSize, kIconSize - 22), kRunway);
    for (int x = 8; x < kIconSize; x += 48) fill(icon, rect(x, kIconSize - 35.5, x + 26, kIconSize - 32.5), pal::white);
    draw_aircraft(icon, draw_plane(false), 0.5 * kIconSize, 0.42 * kIconSize);

    // Rounded corners: everything outside the rounded square goes transparent,
    // with a one-pixel soft edge.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double qx = std::max({kCorner - px, px - (kIconSize - kCorner), 0.0});
            const double qy = std::max({kCorner - py, py - (kIconSize - kCorner), 0.0});
            const double outside = std::hypot(qx, qy) - kCorner;
            const double keep = std::clamp(0.5 - outside, 0.0, 1.0);
            Rgba c = icon.get(x, y);
            c.a = static_cast<std::uint8_t>(std::lround(c.a * keep));
            icon.set(x, y, c);
        }
    return icon;
}

}  // namespace gen
