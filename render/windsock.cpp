#include "render/windsock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/colors.h"
#include "render/primitives.h"
#include "world/world.h"

namespace {

constexpr double POLE_HEIGHT = 10;      // m: the height the wind is given at
constexpr double POLE_WIDTH = 0.5;      // m
constexpr double PAST_START = 200;      // m past the runway's start, by its touchdown zone
constexpr int SEGMENTS = 5;             // stripes, red and white by turns
constexpr double SEGMENT_LENGTH = 1.6;  // m
constexpr double MOUTH_HEIGHT = 1.4;    // m, narrowing to the tail
constexpr double TAIL_SHARE = 0.5;      // of the mouth's height
constexpr double FULL_WIND = 7.7;       // m/s, 15 knots: straight out
constexpr Color POLE_COLOR{70, 70, 70};
constexpr Color SOCK_RED{230, 60, 30};

}  // namespace

void draw_windsocks(Canvas& canvas, const View& view, double H, double wind, Band band) {
    // Still air lets the sock hang; a full wind holds it level.
    const double share = std::min(std::abs(wind) / FULL_WIND, 1.0);
    const double droop = (1 - share) * std::numbers::pi / 2;
    const double downwind = wind < 0 ? -1 : 1;
    for (const double start : AIRPORTS) {
        const double pole = start + PAST_START;
        draw_surface(canvas, view, H, pole - POLE_WIDTH / 2, POLE_HEIGHT, POLE_WIDTH, POLE_HEIGHT, POLE_COLOR, false,
                     band);
        for (int i = 0; i < SEGMENTS; ++i) {
            const double along = (i + 0.5) * SEGMENT_LENGTH;
            const double height = MOUTH_HEIGHT * (1 - (1 - TAIL_SHARE) * i / (SEGMENTS - 1.0));
            const double x = pole + downwind * along * std::cos(droop);
            const double y = POLE_HEIGHT - along * std::sin(droop);
            // Each stripe spans its run along the sock and its height across it.
            const double length = std::max(SEGMENT_LENGTH * std::cos(droop), height * std::sin(droop));
            const double tall = std::max(height * std::cos(droop), SEGMENT_LENGTH * std::sin(droop));
            draw_surface(canvas, view, H, x - length / 2, y + tall / 2, length, tall, i % 2 == 0 ? SOCK_RED : white,
                         false, band);
        }
    }
}
