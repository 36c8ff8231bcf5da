// The parallax rows drawn the cheap way, with the sky filled only where no
// row covers it, leave exactly the pixels that filling the sky and drawing
// every tile of every row with draw_background, in order, leaves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "frame/game_state.h"
#include "app/startup.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/layers_draw.h"
#include "render_fixture.h"

namespace {

// The frame's 32-bit pixels, alpha included.
std::vector<std::uint32_t> raw_frame(const Canvas& canvas) {
    const SDL_Surface* s = canvas.frame;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(grid_index(0, s->h, s->w));
    for (int y = 0; y < s->h; ++y) {
        const std::uint32_t* row = pixel_line(s, y);
        pixels.insert(pixels.end(), row, row + s->w);
    }
    return pixels;
}

void fill_sky(Canvas& canvas) {
    fill_rect(canvas, SDL_Rect{0, 0, canvas.frame->w, canvas.frame->h}, background_sky_color);
}

// Both drawings of the game's rows as they stand, each over a fresh sky.
struct BothWays {
    std::vector<std::uint32_t> plain;
    std::vector<std::uint32_t> fast;
};
BothWays draw_both_ways(Game& game, const RowPicture& landscape, const RowPicture& city) {
    BothWays both;
    fill_sky(game.canvas);
    draw_rows_plain(game.canvas, game.flight.view, game.flight.H, game.flight.landscape, *landscape.picture);
    draw_rows_plain(game.canvas, game.flight.view, game.flight.H, game.flight.city, *city.picture);
    both.plain = raw_frame(game.canvas);
    // Whatever the last frame left: the sky is only filled where no row covers it.
    fill_rect(game.canvas, SDL_Rect{0, 0, game.canvas.frame->w, game.canvas.frame->h}, Color{255, 0, 255});
    draw_sky_and_rows(game.canvas, game.flight.view, game.flight.H, background_sky_color,
                      {{game.flight.landscape, landscape}, {game.flight.city, city}});
    both.fast = raw_frame(game.canvas);
    return both;
}

// Where the two frames differ: the count and the first such pixel.
std::string differences(const BothWays& both, int w) {
    long count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < both.plain.size(); ++i)
        if (both.plain[i] != both.fast[i] && count++ == 0) first = i;
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" +
           std::to_string(first % static_cast<std::size_t>(w)) + ", " +
           std::to_string(first / static_cast<std::size_t>(w)) + ")";
}

// Some sky and some scenery, so the comparison looked at rows that show.
void expect_rows_in_view(const BothWays& both, const Canvas& canvas, bool expected) {
    const Uint32 sky =
        SDL_MapRGB(canvas.frame->format, background_sky_color.r, background_sky_color.g, background_sky_color.b);
    long scenery = 0;
    for (std::uint32_t p : both.plain) scenery += p != sky;
    EXPECT_EQ(scenery > 0, expected);
}

// Every row's tile m at start + m * w, with its own start.
void place_rows(ParallaxRows& rows, const std::function<double(std::size_t)>& start) {
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i)
        for (std::size_t m = 0; m < rows.tiles_x[i].size(); ++m)
            rows.tiles_x[i][m] = start(i) + static_cast<double>(m) * rows.tile_width;
}

void set_view_bottom(Game& game, double bottom) {
    Range& range = game.flight.view.altitude_range_screen;
    range.second += bottom - range.first;
    range.first = bottom;
}

struct Case {
    const char* name;
    int w, h;                                            // window size, after a resize when not 960 x 720
    double bottom;                                       // m, the view's bottom edge
    std::function<double(std::size_t)> landscape_start;  // px, tile 0 of row i
    std::function<double(std::size_t)> city_start;
    bool rows_show;
};

const std::vector<Case>& cases() {
    const double W = 960;
    static const std::vector<Case> all = {
        {"as started", 960, 720, -2, [](std::size_t) { return 0.0; }, [](std::size_t) { return 0.0; }, true},
        // Each row its own way along, with halves where whole pixels round.
        {"scrolled", 960, 720, -2, [](std::size_t i) { return -37.5 * static_cast<double>(i) - 0.5; },
         [](std::size_t i) { return -123.25 - 61.5 * static_cast<double>(i); }, true},
        {"near the wrap", 960, 720, -2, [](std::size_t i) { return -799.5 + 0.25 * static_cast<double>(i); },
         [](std::size_t) { return -639.7; }, true},
        // Rows slid right, leaving a gap at the left edge; the city parked.
        {"flown backwards", 960, 720, -2, [](std::size_t i) { return 30.5 + 41.0 * static_cast<double>(i); },
         [W](std::size_t) { return W; }, true},
        {"city sliding in", 960, 720, -2, [](std::size_t i) { return -3.0 * static_cast<double>(i); },
         [](std::size_t i) { return 500.5 - 40.0 * static_cast<double>(i); }, true},
        // The view risen: rows pushed down, partly and then wholly out.
        {"risen 60 m", 960, 720, 60, [](std::size_t i) { return -11.5 * static_cast<double>(i); },
         [](std::size_t) { return -5.5; }, true},
        {"risen 400 m", 960, 720, 400, [](std::size_t i) { return -11.5 * static_cast<double>(i); },
         [](std::size_t) { return -5.5; }, true},
        {"risen 1500 m", 960, 720, 1500, [](std::size_t) { return -200.0; }, [](std::size_t) { return 0.0; }, true},
        {"risen 5000 m", 960, 720, 5000, [](std::size_t) { return -200.0; }, [](std::size_t) { return 0.0; }, false},
        // The view below its start: rows pushed up, the back ones out at the top.
        {"sunk 150 m", 960, 720, -150, [](std::size_t i) { return -7.0 * static_cast<double>(i); },
         [](std::size_t) { return 0.0; }, true},
        // Resized windows: smaller, wider than the rows reach, taller.
        {"800 x 600", 800, 600, -2, [](std::size_t i) { return -50.5 * static_cast<double>(i); },
         [](std::size_t) { return -10.0; }, true},
        {"1500 x 900", 1500, 900, -2, [](std::size_t i) { return -20.0 * static_cast<double>(i); },
         [](std::size_t) { return 0.0; }, true},
        {"640 x 1400", 640, 1400, 30, [](std::size_t i) { return -20.0 * static_cast<double>(i); },
         [](std::size_t) { return -300.0; }, true},
    };
    return all;
}

TEST(RowsDrawing, SamePixelsAsEveryTileDrawnInOrder) {
    auto game = start_headless_game();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        screen_configuration(*game, c.w, c.h);
        set_view_bottom(*game, c.bottom);
        place_rows(game->flight.landscape, c.landscape_start);
        place_rows(game->flight.city, c.city_start);
        const BothWays both = draw_both_ways(*game, game->landscape_picture, game->city_picture);
        EXPECT_EQ(differences(both, c.w), "");
        expect_rows_in_view(both, game->canvas, c.rows_show);
    }
}

TEST(RowsDrawing, SamePixelsBeforeAndAfterAResize) {
    // The frame is made anew at a resize; the rows drawn into the old one
    // must not leave the new one drawn differently.
    auto game = start_headless_game();
    place_rows(game->flight.landscape, [](std::size_t i) { return -9.5 * static_cast<double>(i); });
    EXPECT_EQ(differences(draw_both_ways(*game, game->landscape_picture, game->city_picture), 960), "");
    for (auto [w, h] : {std::pair{800, 600}, {1024, 768}}) {
        screen_configuration(*game, w, h);
        set_view_bottom(*game, 10);
        EXPECT_EQ(differences(draw_both_ways(*game, game->landscape_picture, game->city_picture), w), "")
            << w << " x " << h;
    }
}

TEST(RowsDrawing, SamePixelsWhenTilesLeaveAGapOrOverlap) {
    auto game = start_headless_game();
    // The front landscape row has a one-pixel gap between two tiles, the row
    // behind it two tiles overlapping: neither hides the rows behind it whole.
    place_rows(game->flight.landscape, [](std::size_t i) { return -13.0 * static_cast<double>(i); });
    game->flight.landscape.tiles_x[15][2] += 1;
    game->flight.landscape.tiles_x[14][1] -= 7;
    const BothWays both = draw_both_ways(*game, game->landscape_picture, game->city_picture);
    EXPECT_EQ(differences(both, 960), "");
}

TEST(RowsDrawing, SamePixelsAlongAFlight) {
    // Take-off and climb: the rows scroll, wrap and sink as the game moves them.
    auto game = start_headless_game();
    game->drawing = false;  // the frames' own drawing is not what is compared
    HeldKeys thrust;
    thrust.up = true;
    thrust.q = true;
    fly(*game, 300, thrust);
    HeldKeys rotate;
    rotate.left = true;
    for (int leg = 0; leg < 12; ++leg) {
        fly(*game, 150, leg == 6 ? rotate : HeldKeys{});
        SCOPED_TRACE("frame " + std::to_string(game->flight.frame));
        const BothWays both = draw_both_ways(*game, game->landscape_picture, game->city_picture);
        EXPECT_EQ(differences(both, 960), "");
    }
}

// A copy of a picture with scattered translucent pixels in its upper half,
// and, if asked, a hole in its bottom lines.
SpriteHandle with_translucent_pixels(const Sprite& picture, bool hole) {
    SDL_Surface* s = SDL_DuplicateSurface(picture.surface);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = pixel_line(s, y);
        for (int x = 0; x < s->w; ++x) {
            if (y < s->h / 2 && (x + y) % 7 == 0 && (row[x] >> 24) != 0) row[x] = (row[x] & 0x00ffffffu) | 0x80000000u;
            if (hole && y > s->h - 20 && x > 100 && x < 110) row[x] = 0;
        }
    }
    SDL_UnlockSurface(s);
    return std::make_shared<const Sprite>(s);
}

TEST(RowsDrawing, SamePixelsForPicturesWithTranslucentPixels) {
    for (bool hole : {false, true}) {
        SCOPED_TRACE(hole ? "with a hole at the bottom" : "opaque at the bottom");
        auto game = start_headless_game();
        const RowPicture landscape =
            prepare_row_picture(with_translucent_pixels(*game->landscape_picture.picture, hole));
        const RowPicture city = prepare_row_picture(with_translucent_pixels(*game->city_picture.picture, hole));
        EXPECT_EQ(landscape.runs, nullptr);
        if (hole)
            EXPECT_EQ(landscape.opaque_from, landscape.picture->h);
        else
            EXPECT_LT(landscape.opaque_from, landscape.picture->h);
        for (double bottom : {-2.0, 40.0}) {
            set_view_bottom(*game, bottom);
            place_rows(game->flight.landscape, [](std::size_t i) { return -21.5 * static_cast<double>(i); });
            const BothWays both = draw_both_ways(*game, landscape, city);
            EXPECT_EQ(differences(both, 960), "") << "view bottom " << bottom;
        }
    }
}

// A small picture from rows of alpha marks: '.' transparent, '#' opaque, '+' translucent.
SpriteHandle picture_of(const std::vector<std::string>& marks) {
    const int w = static_cast<int>(marks[0].size());
    const int h = static_cast<int>(marks.size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char mark = marks[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const Uint32 alpha = mark == '#' ? 255 : mark == '+' ? 100 : 0;
            pixel_line(s, y)[x] = alpha << 24 | 0x336699;
        }
    return std::make_shared<const Sprite>(s);
}

TEST(RowsDrawing, WhatAPictureHoldsIsFoundOnce) {
    struct Expected {
        std::vector<std::string> marks;
        int first_row, end_row, opaque_from;
        bool runs;
    };
    const std::vector<Expected> pictures = {
        {{"....", ".##.", "####", "####"}, 1, 4, 2, true},
        {{"....", "#..#", "....", "####", "##.#"}, 1, 5, 5, true},  // a hole in the bottom line
        {{"....", "....", "...."}, 0, 0, 3, true},                  // nothing to draw
        {{"####", "####"}, 0, 2, 0, true},
        {{"..+.", "####", "####", "...."}, 0, 3, 4, false},  // transparent bottom line
    };
    for (const Expected& e : pictures) {
        SCOPED_TRACE(e.marks[0] + "/" + e.marks[1]);
        const RowPicture p = prepare_row_picture(picture_of(e.marks));
        EXPECT_EQ(p.first_row, e.first_row);
        EXPECT_EQ(p.end_row, e.end_row);
        EXPECT_EQ(p.opaque_from, e.opaque_from);
        EXPECT_EQ(p.runs != nullptr, e.runs);
    }
}

}  // namespace
