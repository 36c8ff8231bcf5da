// The first airports as the frame shows them: the apron, shoulder and runway
// bands, the yellow markings and the terminal where the view puts them, and
// the aircraft's translucent shadow on the runway.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "render/image.h"
#include "render/scenery.h"
#include "render_fixture.h"

namespace {

constexpr Rgb APRON{210, 210, 210};
constexpr Rgb SHOULDER{194, 194, 194};
constexpr Rgb RUNWAY{92, 94, 93};
constexpr Rgb MARKING{239, 166, 35};

// Where a world point lies in the frame, in real pixels.
struct ScreenPoint {
    double col, row;
};
ScreenPoint on_screen(const Game& game, double x, double altitude) {
    const View& v = game.flight.view;
    return {(x - v.position_range_screen.first) / v.pixel_to_length,
            game.flight.H - (altitude - v.altitude_range_screen.first) / v.pixel_to_height};
}

// The frame of an aircraft at rest, with the view's left edge put at `left`;
// the aircraft itself is left out so that nothing stands in front.
void frame_at(Game& game, double left) {
    View& v = game.flight.view;
    v.position_range_screen = {left, left + game.flight.W * v.pixel_to_length};
    HiddenAircraft hidden(game);
    fly(game, 1);
}

struct Probe {
    double x, altitude;
    Rgb colour;
    const char* what;
};

struct ViewCase {
    double left;  // m
    std::vector<Probe> probes;
};

TEST(Airports, BandsAndMarkingsWhereTheViewPutsThem) {
    // Probes lie at least a pixel inside their band (1 m is about 2.6 pixels),
    // or a pixel and a half either side of an edge.
    const std::vector<ViewCase> cases = {
        {0,
         {{50, 3.1, SHOULDER, "shoulder over the apron"},
          {200, 3.1, SHOULDER, "shoulder"},
          {50, 1.0, RUNWAY, "runway"},
          {200, -1.0, RUNWAY, "runway below the centre line"},
          {15, 2.0, MARKING, "threshold stripe at 2.25 m"},
          {15, -1.0, RUNWAY, "between threshold stripes"},
          {15, 0.0, MARKING, "threshold stripe over the centre line"},
          {29, 0.0, RUNWAY, "after the threshold stripe, before dash 1"},
          {40, 0.0, MARKING, "dash 1 (32 m to 47 m)"},
          {200, 0.0, RUNWAY, "between dashes 6 and 7"},
          {220, 0.0, MARKING, "dash 7 (212 m to 227 m)"},
          {35, 2.0, RUNWAY, "past the threshold stripe's end at 27 m"}}},
        {-200,
         {{-100, 3.1, APRON, "apron before the runway"},
          {-100, -1.0, APRON, "apron, down to the window's bottom"},
          {-0.6, 1.0, APRON, "just before the runway start"},
          {0.6, 1.0, RUNWAY, "just after the runway start"},
          {0.6, 3.1, SHOULDER, "shoulder from the runway start"}}},
        {3300,
         {{3460, 2.0, MARKING, "end stripe (3450 m to 3473 m)"},
          {3476, 2.0, RUNWAY, "past the end stripe"},
          {3490, 0.0, MARKING, "dash 116 (3482 m to 3497 m)"},
          {3498.7, 0.0, RUNWAY, "after the last dash"},
          {3499.4, 1.0, RUNWAY, "just before the runway end"},
          {3500.6, 1.0, SHOULDER, "shoulder past the runway end"},
          {3539.4, 1.0, SHOULDER, "just before the shoulder end"},
          {3540.6, 1.0, APRON, "apron past the shoulder end"}}},
    };
    auto game = start_headless_game();
    for (const ViewCase& c : cases) {
        frame_at(*game, c.left);
        for (const Probe& p : c.probes) {
            const ScreenPoint at = on_screen(*game, p.x, p.altitude);
            const int col = static_cast<int>(std::floor(at.col));
            const int row = static_cast<int>(std::floor(at.row));
            const Rgb seen = pixel_at(*game, col, row);
            EXPECT_TRUE(near(seen, p.colour, 0))
                << p.what << ": view from " << c.left << " m, " << p.x << " m at " << p.altitude << " m, pixel (" << col
                << ", " << row << ") is " << seen.r << "," << seen.g << "," << seen.b;
        }
    }
}

// Share of the terminal picture's opaque pixels found in the frame with its
// top-left at (x, y).
double terminal_shown_at(const Game& game, int x, int y) {
    const Sprite& terminal = *game.airport_image;
    long opaque = 0;
    long same = 0;
    for (int row = 0; row < terminal.h; ++row)
        for (int col = 0; col < terminal.w; ++col) {
            const Uint32 value =
                static_cast<const Uint32*>(terminal.surface->pixels)[row * (terminal.surface->pitch / 4) + col];
            if ((value >> 24) != 255) continue;
            ++opaque;
            Uint8 r, g, b;
            SDL_GetRGB(value, terminal.surface->format, &r, &g, &b);
            const int fx = x + col;
            const int fy = y + row;
            if (fx >= 0 && fy >= 0 && fx < game.canvas.frame->w && fy < game.canvas.frame->h &&
                near(pixel_at(game, fx, fy), {r, g, b}, 0))
                ++same;
        }
    return opaque == 0 ? 0 : static_cast<double>(same) / static_cast<double>(opaque);
}

TEST(Airports, TerminalStandsOnTheApronAfterTheFirstRunwayStartAndBeforeTheOtherRunwaysEnd) {
    // At the first airport 100 m after the runway start; at the second, 300 m
    // before its runway's end, at 11200 m.
    auto game = start_headless_game();
    for (double terminal_x : {100.0, 11200.0}) {
        frame_at(*game, terminal_x - 100);
        const ScreenPoint corner = on_screen(*game, terminal_x, 3.75);  // bottom-left
        const int x = static_cast<int>(std::lround(corner.col));
        const int y = static_cast<int>(std::lround(corner.row)) - game->airport_image->h;
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, terminal_shown_at(*game, x + dx, y + dy));
        EXPECT_GT(best, 0.97) << "terminal at " << terminal_x << " m";
        // Nowhere near there at the other airports' place of it.
        EXPECT_LT(terminal_shown_at(*game, x + 80, y), 0.5);
    }
}

TEST(Airports, ShadowUnderTheAircraftAndNoneAfterACrash) {
    auto game = start_headless_game();
    frame_at(*game, 0);
    const FrameCopy with_shadow = copy_frame(*game);
    // The runway drawn again over it: what the shadow darkened comes back.
    draw_airports(game->canvas, game->flight.view, game->flight.H, *game->airport_image);
    const FrameCopy without = copy_frame(*game);

    // The shadow spans from 5% to 95% of the aircraft's length under the
    // sprite (at pitch 0), around altitude 0.
    const Plane& plane = *game->flight.plane;
    const double ptl = game->flight.view.pixel_to_length;
    const double start_col = plane.x + 0.05 * plane.length / ptl;
    const double end_col = start_col + 0.9 * plane.length / ptl;
    const double ground_row = on_screen(*game, 0, 0).row;
    int first_col = without.w, last_col = -1, first_row = without.h, last_row = -1;
    long wrong = 0;
    for (int y = 0; y < without.h; ++y)
        for (int x = 0; x < without.w; ++x) {
            const Rgb shaded = with_shadow.at(x, y);
            const Rgb under = without.at(x, y);
            if (near(shaded, under, 0)) continue;
            first_col = std::min(first_col, x);
            last_col = std::max(last_col, x);
            first_row = std::min(first_row, y);
            last_row = std::max(last_row, y);
            if (!near(shaded, blend({SHADOW_COLOR.r, SHADOW_COLOR.g, SHADOW_COLOR.b}, under, 150))) ++wrong;
        }
    ASSERT_GE(last_col, 0) << "no shadow drawn";
    EXPECT_NEAR(first_col, start_col, 1);
    EXPECT_NEAR(last_col + 1, end_col, 1);
    EXPECT_NEAR(first_row, ground_row, 1.5);
    EXPECT_LE(last_row - first_row, 1) << "the shadow is 0.3 m deep";
    EXPECT_EQ(wrong, 0) << "shadow pixels that are not the shadow colour blended at 150 of 255";

    // A wreck casts none.
    game->flight.plane->crashed = true;
    draw_shadow(game->canvas, game->flight.view, game->flight.W, game->flight.H, shadow_caster(*game->flight.plane));
    const FrameCopy crashed = copy_frame(*game);
    long changed = 0;
    for (std::size_t i = 0; i < crashed.pixels.size(); ++i) changed += !near(crashed.pixels[i], without.pixels[i], 0);
    EXPECT_EQ(changed, 0);
}

}  // namespace
