#include "render/scenery.h"

#include <cmath>
#include <numbers>

#include "render/image.h"
#include "render/primitives.h"
#include "world/rounding.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr double DASH_LENGTH = 15;
constexpr double MARKING_HEIGHT = 0.5;
constexpr int STRIPE_PAIRS = 5;
// The terminal stands after the start of the first runway, before the end of the others.
constexpr double FIRST_TERMINAL_OFFSET = 100;
constexpr double TERMINAL_BEFORE_END = 300;

}  // namespace

void draw_airports(Canvas& canvas, const View& view, double H, const Sprite& airport_image) {
    const double apron_top = RUNWAY_HEIGHT * 3 / 4;
    const double band_height = 2 * RUNWAY_HEIGHT;
    const auto dashes = round_half_even(RUNWAY_LENGTH / DASH_LENGTH / 2);
    for (std::size_t k = 0; k < AIRPORTS.size(); ++k) {
        const double a = AIRPORTS[k];
        const double terminal_x =
            k == 0 ? a + FIRST_TERMINAL_OFFSET : a + RUNWAY_LENGTH - TERMINAL_BEFORE_END;
        draw_sprite(canvas, view, H, airport_image, terminal_x, apron_top);

        draw_surface(canvas, view, H, a - CITY_EXTENSION, apron_top,
                     RUNWAY_LENGTH + 40 + 4 * CITY_EXTENSION, band_height, APRON_COLOR);
        draw_surface(canvas, view, H, a, apron_top, RUNWAY_LENGTH + 40, band_height, SHOULDER_COLOR);
        draw_surface(canvas, view, H, a, RUNWAY_HEIGHT / 2, RUNWAY_LENGTH, band_height, grey);

        for (std::int64_t i = 0; i < dashes; ++i)
            draw_surface(canvas, view, H, a + 2 * DASH_LENGTH * static_cast<double>(i) + 2,
                         MARKING_HEIGHT / 2, DASH_LENGTH, MARKING_HEIGHT, yellow);

        for (int j = 0; j < STRIPE_PAIRS; ++j) {
            const double top = RUNWAY_HEIGHT / 2 - 2 * j - 0.25;
            draw_surface(canvas, view, H, a + 2, top, MARKINGS_LENGTH / 2, MARKING_HEIGHT, yellow);
            draw_surface(canvas, view, H, a + RUNWAY_LENGTH - MARKINGS_LENGTH, top,
                         MARKINGS_LENGTH / 2 - 2, MARKING_HEIGHT, yellow);
        }
    }
}

void draw_shadow(Canvas& canvas, const View& view, double W, double H, const Plane& plane) {
    if (plane.crashed) return;
    const auto [left, right] = view.position_range_screen;
    const double shadow_start = left + (plane.x / W) * (right - left) + 0.05 * plane.length;
    const double shadow_length = 0.9 * plane.length * std::cos(plane.pitch * std::numbers::pi / 180);
    draw_surface(canvas, view, H, shadow_start, 0.15, shadow_length, 0.3, SHADOW_COLOR, true);
}

void draw_clouds(Canvas& canvas, const View& view, double H, const std::vector<Cloud>& clouds,
                 const CloudPictures& pictures) {
    for (const Cloud& c : clouds)
        draw_sprite(canvas, view, H, *pictures[static_cast<std::size_t>(stretch_index(c.stretch_w, c.stretch_h))],
                    static_cast<double>(c.position), static_cast<double>(c.altitude));
}
