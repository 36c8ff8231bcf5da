/*
 * Draws the landing aids as small character pictures painted in whole screen pixels. World
 * positions go through one conversion to pixels, which yields a rectangle for each aid; an aid
 * whose rectangle misses the frame is skipped, and the others are painted row by row from their
 * art. Nothing is kept between calls, so a frame can be painted band by band as long as the plane,
 * view and watch stay the same for its bands.
 */
#include "hud/aids_draw.h"

#include <SDL.h>

#include <cstring>

#include "flight/plane.h"
#include "aids/approach_watch.h"
#include "aids/landing_aids.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// One light unit as seen on approach, standing on the apron: a dark housing
// round the lamp, two legs and a concrete footing. L is the lamp, l its
// brighter middle, H the housing, P the legs, B the footing.
constexpr const char* LIGHT_UNIT[] = {
    " HHHHHHHH ", "HLLLLLLLLH", "HLllllllLH", "HLllllllLH", "HLLLLLLLLH",
    " HHHHHHHH ", "  P    P  ", "  P    P  ", "BBBBBBBBBB",
};
// Width and height must match the strings of LIGHT_UNIT: rectangles are placed from these numbers,
// while draw_art measures the art itself.
constexpr int UNIT_W = 10;
constexpr int UNIT_H = 9;
constexpr int UNIT_GAP = 4;  // px between two units
// Four units and the three gaps between them: 4 * 10 + 3 * 4 = 52 px.
constexpr int LIGHTS_W = 4 * UNIT_W + 3 * UNIT_GAP;

// The touchdown marker: a downward arrow with its tip on the runway's surface.
constexpr const char* MARKER[] = {
    "OOOOOOOOOOO", "OMMMMMMMMMO", " OMMMMMMMO ", "  OMMMMMO  ", "   OMMMO   ", "    OMO    ", "     O     ",
};
constexpr int MARKER_W = 11;
constexpr int MARKER_H = 7;

constexpr Color HOUSING{44, 46, 52};
constexpr Color LEGS{70, 72, 78};
constexpr Color FOOTING{150, 150, 146};
constexpr Color OUTLINE{30, 30, 34};
constexpr Color WHITE_LAMP{236, 238, 240};
constexpr Color WHITE_LAMP_CORE{255, 255, 255};
constexpr Color RED_LAMP{205, 30, 24};
constexpr Color RED_LAMP_CORE{255, 72, 56};
constexpr Color DARK_LAMP{78, 80, 88};
constexpr Color MARKER_ON_RUNWAY{255, 255, 255};

// The lights stand on the apron's top edge, like the terminal.
constexpr double LIGHTS_BASE = RUNWAY_HEIGHT * 3 / 4;  // m
// The marker's tip touches the runway's top edge.
constexpr double MARKER_TIP = RUNWAY_HEIGHT / 2;  // m

struct ScreenPoint {
    int x, y;
};

// The pixel whose top-left corner is nearest the world point.
ScreenPoint screen_point(const View& view, double H, double x, double altitude) {
    // Screen y grows downward, so altitude is subtracted from H: with H 600, a point 30 above the
    // view's lower limit at 0.5 per pixel lands on y 540.
    return {pixel_edge((x - view.position_range_screen.first) / view.pixel_to_length),
            pixel_edge(H - (altitude - view.altitude_range_screen.first) / view.pixel_to_height)};
}

// Paints each run of equal characters as one rectangle, so the row "OMMMMMMMMMO" takes three fills
// instead of eleven. Spaces are left unpainted and never reach paint.
template <std::size_t N, class Paint>
void draw_art(Canvas& canvas, const char* const (&art)[N], int left, int top, Band band, Paint paint) {
    for (std::size_t row = 0; row < N; ++row) {
        const int y = top + static_cast<int>(row);
        // The band is half-open: its first line is painted, its end line is not.
        if (y < band.first || y >= band.end) continue;
        const char* line = art[row];
        const int width = static_cast<int>(std::strlen(line));
        for (int column = 0; column < width;) {
            const char c = line[column];
            int run = 1;
            while (column + run < width && line[column + run] == c) ++run;
            if (c != ' ') fill_rect(canvas, SDL_Rect{left + column, y, run, 1}, paint(c), band);
            column += run;
        }
    }
}

// A rectangle that only touches an edge covers no pixel of the frame and counts as off it.
bool on_frame(const Canvas& canvas, const SDL_Rect& r) {
    return r.x < canvas.frame->w && r.y < canvas.frame->h && r.x + r.w > 0 && r.y + r.h > 0;
}

void draw_lights(Canvas& canvas, const SDL_Rect& place, const GlideLights& lights, Band band) {
    for (std::size_t n = 0; n < lights.size(); ++n) {
        const Light light = lights[n];
        // Any state other than white or red gets the dark colour for both lamp and core, so an
        // unlit lamp shows no brighter middle.
        const Color lamp = light == Light::white ? WHITE_LAMP : light == Light::red ? RED_LAMP : DARK_LAMP;
        const Color core = light == Light::white ? WHITE_LAMP_CORE : light == Light::red ? RED_LAMP_CORE : DARK_LAMP;
        const int left = place.x + static_cast<int>(n) * (UNIT_W + UNIT_GAP);
        draw_art(canvas, LIGHT_UNIT, left, place.y, band, [&](char c) {
            switch (c) {
                case 'L': return lamp;
                case 'l': return core;
                case 'P': return LEGS;
                case 'B': return FOOTING;
                default: return HOUSING;
            }
        });
    }
}

}  // namespace

void fill_assist_backdrop(Canvas& canvas, const SDL_Rect& box) {
    for (int n = 0; n < ASSIST_BACKDROP_LAYERS; ++n) fill_translucent(canvas, box, ASSIST_BACKDROP);
}

SDL_Rect glide_lights_rect(const View& view, double H, int airport) {
    const ScreenPoint base = screen_point(view, H, aim_point(airport), LIGHTS_BASE);
    // The group extends right from the aim point. With base.y 500 the rows are 491 to 499, so the
    // footing ends just above the base line.
    return {base.x, base.y - UNIT_H, LIGHTS_W, UNIT_H};
}

std::optional<SDL_Rect> touchdown_marker_rect(const View& view, double H, const Plane& plane,
                                              const ApproachWatch& watch) {
    const auto touchdown = predicted_touchdown(watch, plane);
    if (!touchdown) return std::nullopt;
    const ScreenPoint tip = screen_point(view, H, *touchdown, MARKER_TIP);
    // The tip is column 5 of the art and 11 / 2 is 5, so it falls exactly on tip.x.
    return SDL_Rect{tip.x - MARKER_W / 2, tip.y - MARKER_H, MARKER_W, MARKER_H};
}

void draw_landing_aids(Canvas& canvas, const View& view, double H, const Plane& plane, const ApproachWatch& watch,
                       Band band) {
    for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport) {
        const SDL_Rect place = glide_lights_rect(view, H, airport);
        if (!on_frame(canvas, place)) continue;
        draw_lights(canvas, place, glide_lights(approach_angle(plane, aim_point(airport))), band);
    }
    if (const auto marker = touchdown_marker_rect(view, H, plane, watch); marker && on_frame(canvas, *marker)) {
        // Dereferencing is valid because a marker exists only when the same watch and plane gave a
        // touchdown.
        const bool on_runway = landed_on_airport(*predicted_touchdown(watch, plane)) != 0;
        const Color fill = on_runway ? MARKER_ON_RUNWAY : ASSIST_RED;
        draw_art(canvas, MARKER, marker->x, marker->y, band, [&](char c) { return c == 'M' ? fill : OUTLINE; });
    }
}
