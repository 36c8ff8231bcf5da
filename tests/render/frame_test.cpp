// The frame's backdrop: the sky colour wherever nothing else is drawn, and
// translucent rectangles blended over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frame/game_state.h"
#include "render/image.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace {

// A window tall enough that the landscape leaves open sky under the panels.
constexpr int TALL_W = 960;
constexpr int TALL_H = 1600;

// Screen row above which no landscape or city row, and no terminal, reaches.
int scenery_top(const Game& game) {
    double top = game.flight.H;
    for (const ParallaxRows* rows : {&game.flight.landscape, &game.flight.city})
        for (double altitude : rows->altitude)
            top = std::min(top, background_bottom_row(game.flight.view, game.flight.H, altitude) - rows->tile_height);
    const double ground_row = game.flight.H - 2 / game.flight.view.pixel_to_height;
    top = std::min(top, ground_row - game.airport_image->h - 20);
    return static_cast<int>(std::floor(top));
}

}  // namespace

TEST(Frame, SkyColourWhereNothingElseIsDrawn) {
    auto game = start_headless_game(TALL_W, TALL_H);
    fly(*game, 1);
    const int top = scenery_top(*game);
    const int below_panel = 360;  // the indicators panel is 355 pixels high
    ASSERT_GT(top - below_panel, 50) << "no open sky in this frame to look at";

    int wrong = 0;
    for (int y = below_panel; y < top; ++y)
        for (int x = 0; x < game->canvas.frame->w; ++x)
            if (!near(pixel_at(*game, x, y), SKY, 0)) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels of another colour in the open sky";

    // Between the two panels too, from the top edge down.
    for (int y = 0; y < below_panel; ++y) {
        EXPECT_TRUE(near(pixel_at(*game, 400, y), SKY, 0)) << "row " << y;
        if (::testing::Test::HasFailure()) break;
    }
    // Below the open sky there is scenery, so the check above looked at the right place.
    int scenery = 0;
    for (int x = 0; x < game->canvas.frame->w; ++x)
        if (!near(pixel_at(*game, x, game->canvas.frame->h - 1), SKY, 0)) ++scenery;
    EXPECT_GT(scenery, game->canvas.frame->w / 2);
}

TEST(Frame, TranslucentRectangleOverTheSky) {
    auto game = start_headless_game(TALL_W, TALL_H);
    fly(*game, 1);
    const View& view = game->flight.view;
    // A rectangle 100 x 40 pixels with its top-left at pixel (400, 500).
    const double x = view.position_range_screen.first + 400 * view.pixel_to_length;
    const double y = view.altitude_range_screen.first + (game->flight.H - 500) * view.pixel_to_height;
    ASSERT_TRUE(near(pixel_at(*game, 450, 520), SKY, 0));
    draw_surface(game->canvas, view, game->flight.H, x, y, 100 * view.pixel_to_length, 40 * view.pixel_to_height,
                 Color{20, 20, 20}, true);

    // 150/255 of (20, 20, 20) and 105/255 of the sky; renderers may truncate.
    EXPECT_TRUE(near(pixel_at(*game, 450, 520), {48, 88, 115}, 2));
    EXPECT_TRUE(near(pixel_at(*game, 401, 501), {48, 88, 115}, 2));
    EXPECT_TRUE(near(pixel_at(*game, 498, 538), {48, 88, 115}, 2));
    // Nothing outside it changes.
    for (auto [px, py] : {std::pair{398, 520}, {502, 520}, {450, 497}, {450, 542}})
        EXPECT_TRUE(near(pixel_at(*game, px, py), SKY, 0)) << px << "," << py;
}
