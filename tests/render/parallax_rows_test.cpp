// The parallax rows in the frames of a take-off run and a climb: the front
// landscape row jumps back to its start-up place when it wraps, and the city
// rows wait beyond the right edge while the view arrives at an airport.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/layers_draw.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace {

// Frame lines first to end - 1.
struct Lines {
    int first, end;
};

int row_top(const Game& game, const RowPicture& picture, double altitude) {
    return pixel_edge(background_bottom_row(game.flight.view, game.flight.H, altitude) - picture.picture->h);
}

// The lines where the front landscape row is all that shows: below its
// lowest opaque line, above the city rows' highest pixel and the terminal.
Lines front_row_only(const Game& game) {
    const std::size_t front = game.flight.landscape.altitude.size() - 1;
    const int opaque =
        row_top(game, game.landscape_picture, game.flight.landscape.altitude[front]) + game.landscape_picture.opaque_from;
    int city = game.canvas.frame->h;
    for (double altitude : game.flight.city.altitude)
        city = std::min(city, row_top(game, game.city_picture, altitude) + game.city_picture.first_row);
    const double apron_top = game.flight.H - (3.75 - game.flight.view.altitude_range_screen.first) / game.flight.view.pixel_to_height;
    const int terminal = static_cast<int>(std::floor(apron_top)) - game.airport_image->h - 1;
    return {opaque, std::min(city, terminal)};
}

// The frame's pixels in these lines, as they are now.
struct LinesCopy {
    Lines lines;
    std::vector<std::uint32_t> pixels;
};
LinesCopy copy_lines(const Game& game, Lines lines) {
    const SDL_Surface* s = game.canvas.frame;
    LinesCopy copy{lines, {}};
    for (int y = lines.first; y < lines.end; ++y) {
        const std::uint32_t* row = pixel_line(s, y);
        copy.pixels.insert(copy.pixels.end(), row, row + s->w);
    }
    return copy;
}

// Whether two copies of the same lines agree from this column on.
bool same_lines(const LinesCopy& a, const LinesCopy& b, int w, int first_col = 0) {
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (static_cast<int>(i % static_cast<std::size_t>(w)) >= first_col && a.pixels[i] != b.pixels[i]) return false;
    return true;
}

TEST(ParallaxRows, FrontLandscapeRowJumpsBackToItsStartUpPlace) {
    // Full thrust along the first runway, the nose kept down.
    auto game = start_headless_game();
    const Lines band = front_row_only(*game);
    ASSERT_GE(band.end - band.first, 5) << "no lines where the front row shows alone";
    fly(*game, 1);
    const LinesCopy start = copy_lines(*game, band);
    const int w_px = game->canvas.frame->w;

    std::vector<double>& front = game->flight.landscape.tiles_x.back();
    const double w = game->flight.landscape.tile_width;
    int wraps = 0;
    bool differed_before = false;
    game->drawing = false;  // only the frames around a wrap need drawing
    while (game->flight.plane->position < 3000 && game->run) {
        const double before = front[0];
        game->drawing = before <= -2 * w + 40;
        fly(*game, 1, held(true, false, false, false, false));
        if (!game->drawing) continue;
        const LinesCopy now = copy_lines(*game, band);
        if (front[0] == 0 && before < 0) {
            ++wraps;
            EXPECT_TRUE(same_lines(start, now, w_px)) << "frame " << game->flight.frame << ": not back at its start";
        } else {
            differed_before = differed_before || !same_lines(start, now, w_px);
        }
    }
    ASSERT_TRUE(game->run);
    EXPECT_GE(wraps, 3);
    EXPECT_TRUE(differed_before) << "the row looked the same on its way to the wrap";
}

// These lines of the frame drawn again with the landscape rows alone, the plain way.
LinesCopy landscape_alone(Game& game, Lines lines) {
    fill_rect(game.canvas, SDL_Rect{0, 0, game.canvas.frame->w, game.canvas.frame->h}, background_sky_color);
    draw_rows_plain(game.canvas, game.flight.view, game.flight.H, game.flight.landscape, *game.landscape_picture.picture);
    return copy_lines(game, lines);
}

TEST(ParallaxRows, CityRowsWaitBeyondTheRightEdgeWhileTheViewArrives) {
    // Take off from the first airport and climb low toward the second, whose
    // arrival band is the view's right edge between 5500 m and 5600 m.
    auto game = start_headless_game();
    HiddenAircraft hidden(*game);
    game->drawing = false;
    fly(*game, 170, held(true, true, false, false, false));
    fly(*game, 140, held(false, true, false, false, false));
    fly(*game, 900);
    fly(*game, 170, held(false, false, true, false, false));
    fly(*game, 400);
    fly(*game, 1, held(false, false, false, true, false));
    fly(*game, 310, held(false, false, false, false, true));
    const View& view = game->flight.view;
    while (view.position_range_screen.second < 5400 && game->run) fly(*game, 1);
    ASSERT_TRUE(game->run);
    ASSERT_GT(game->flight.plane->altitude, 40);
    ASSERT_EQ(view.altitude_range_screen.first, -2) << "the view has risen; the lines below are elsewhere";

    game->drawing = true;
    int parked = 0;
    int slid_in = 0;
    while (view.position_range_screen.second < 5800 && game->run) {
        fly(*game, 1);
        const double right = view.position_range_screen.second;
        // Lines from the top of the city rows to just above the apron.
        const Lines city{row_top(*game, game->city_picture, game->flight.city.altitude[0]) + game->city_picture.first_row,
                         static_cast<int>(std::floor(game->flight.H - 5.75 / view.pixel_to_height)) - 1};
        const LinesCopy frame = copy_lines(*game, city);
        const LinesCopy alone = landscape_alone(*game, city);
        const int w_px = game->canvas.frame->w;
        if (right > 5500 && right < 5600) {
            ++parked;
            SCOPED_TRACE("right edge at " + std::to_string(right) + " m");
            for (const auto& tiles : game->flight.city.tiles_x)
                for (std::size_t m = 0; m < tiles.size(); ++m)
                    EXPECT_EQ(tiles[m], game->flight.W + static_cast<double>(m) * game->flight.city.tile_width);
            EXPECT_TRUE(same_lines(frame, alone, w_px)) << "city pixels in the frame";
        } else if (right > 5700) {
            // Sliding in from the right edge: the skyline shows at the right.
            slid_in += !same_lines(frame, alone, w_px, w_px - 40);
        }
    }
    EXPECT_GT(parked, 10);
    EXPECT_GT(slid_in, 10);
}

}  // namespace
