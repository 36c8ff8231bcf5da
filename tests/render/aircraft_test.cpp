// Where the aircraft lands in the frame: its main wheels on the row of
// altitude 0, kept there when the nose comes up, and the wreck after a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "frame/game_state.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/scenery.h"
#include "render_fixture.h"

namespace {

constexpr double AIRCRAFT_HEIGHT = 18.5;  // m
constexpr double GROUND_BELOW_VIEW = 2;   // m of ground under the window's bottom edge
constexpr double ZOOM = 2.8;              // stored picture size / drawn size

// Drawn aircraft size and vertical scale, straight from the picture's size.
struct Scale {
    double ps_w, ps_h, pth;
};
Scale scale_of(const Game& game) {
    const double ps_w = game.images.plane_sprite_og->w / ZOOM;
    const double ps_h = game.images.plane_sprite_og->h / ZOOM;
    return {ps_w, ps_h, AIRCRAFT_HEIGHT / ps_h};
}

// The pixels the aircraft occupies in the current frame: the same frame is
// drawn again with invisible aircraft pictures, and what differs is aircraft.
// The aircraft must be at rest, so the second frame shows the same scene.
struct AircraftPixels {
    int w, h;
    std::vector<bool> on;
    bool at(int x, int y) const { return on[grid_index(x, y, w)]; }
};
AircraftPixels aircraft_pixels(Game& game) {
    const FrameCopy with = copy_frame(game);
    FrameCopy without;
    {
        HiddenAircraft hidden(game);
        fly(game, 1);
        without = copy_frame(game);
    }
    AircraftPixels a{with.w, with.h, {}};
    for (std::size_t i = 0; i < with.pixels.size(); ++i) {
        const Rgb p = with.pixels[i];
        const Rgb q = without.pixels[i];
        // Faint antialiased edge pixels do not count as the aircraft.
        a.on.push_back(std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 40);
    }
    return a;
}

// The lowest aircraft pixels among these columns: their row and mean column.
struct Contact {
    int row = -1;
    double column = 0;
};
Contact lowest_in(const AircraftPixels& a, int first_column, int last_column) {
    Contact c;
    for (int y = a.h - 1; y >= 0 && c.row < 0; --y) {
        int count = 0;
        double sum = 0;
        for (int x = std::max(0, first_column); x <= std::min(a.w - 1, last_column); ++x)
            if (a.at(x, y)) {
                ++count;
                sum += x;
            }
        if (count > 0) c = {y, sum / count};
    }
    return c;
}

}  // namespace

TEST(AircraftSprite, MainWheelsStandOnTheRowOfAltitudeZeroAndStayThereAsTheNoseRises) {
    auto game = start_headless_game(960, 720);
    const Scale s = scale_of(*game);
    const double left_edge = game->flight.W / 4;  // the sprite's fixed screen x
    const double ground_row = game->flight.H - GROUND_BELOW_VIEW / s.pth;
    const double pivot_x = left_edge + 0.44 * s.ps_w;
    const int near_wheels = static_cast<int>(std::ceil(0.06 * s.ps_w));

    fly(*game, 1);
    ASSERT_EQ(game->flight.plane->pitch, 0);
    const AircraftPixels level = aircraft_pixels(*game);

    game->flight.plane->pitch = 7.5;  // the highest pitch on the ground before a tail strike
    fly(*game, 1);
    ASSERT_FALSE(game->flight.plane->crashed);
    const AircraftPixels raised = aircraft_pixels(*game);

    // The main wheels' lowest pixels lie on the row of altitude 0 at both pitches.
    const int first = static_cast<int>(pivot_x) - near_wheels;
    const int last = static_cast<int>(pivot_x) + near_wheels;
    const Contact on_ground = lowest_in(level, first, last);
    const Contact nose_up = lowest_in(raised, first, last);
    ASSERT_GE(on_ground.row, 0) << "no aircraft pixels near the main wheels";
    EXPECT_NEAR(on_ground.row, std::floor(ground_row), 1) << "wheels are not on the ground row";
    EXPECT_NEAR(on_ground.column, pivot_x, near_wheels);
    EXPECT_NEAR(nose_up.row, on_ground.row, 1) << "the wheels left the ground row when the nose came up";

    // The raised aircraft is the level one turned nose up about the wheel
    // point: turn the level pixels and find the shift that fits them best.
    const double theta = 7.5 * std::numbers::pi / 180;
    std::vector<std::pair<int, int>> turned;
    for (int y = 0; y < level.h; ++y)
        for (int x = 0; x < level.w; ++x) {
            if (!level.at(x, y)) continue;
            const double dx = x + 0.5 - pivot_x;
            const double dy = y + 0.5 - ground_row;
            // Counter-clockwise on a screen whose y grows downward.
            turned.emplace_back(static_cast<int>(std::floor(pivot_x + dx * std::cos(theta) + dy * std::sin(theta))),
                                static_cast<int>(std::floor(ground_row - dx * std::sin(theta) + dy * std::cos(theta))));
        }
    ASSERT_GT(turned.size(), 1000u);
    // Score of a shift: pixels in one picture and not the other, either way.
    auto mismatch = [&](int tx, int ty) {
        std::vector<bool> predicted(raised.on.size(), false);
        for (auto [x, y] : turned)
            if (x + tx >= 0 && x + tx < raised.w && y + ty >= 0 && y + ty < raised.h)
                predicted[grid_index(x + tx, y + ty, raised.w)] = true;
        long differ = 0;
        for (std::size_t i = 0; i < predicted.size(); ++i) differ += predicted[i] != raised.on[i];
        return differ;
    };
    int best_x = 99;
    int best_y = 99;
    long best = -1;
    for (int ty = -4; ty <= 4; ++ty)
        for (int tx = -4; tx <= 4; ++tx) {
            const long differ = mismatch(tx, ty);
            if (best < 0 || differ < best) {
                best = differ;
                best_x = tx;
                best_y = ty;
            }
        }
    EXPECT_LT(static_cast<double>(best) / static_cast<double>(turned.size()), 0.35)
        << "the raised aircraft is not the level one turned nose up";
    EXPECT_LE(std::abs(best_x), 1) << "turned about another point";
    EXPECT_LE(std::abs(best_y), 1) << "turned about another point";

    // The part of the picture below the wheels' row is cut off by the window.
    for (int x = 0; x < level.w; ++x)
        for (int y = static_cast<int>(ground_row) + 2; y < level.h; ++y)
            ASSERT_FALSE(level.at(x, y)) << "aircraft pixel below the ground at " << x << "," << y;
}

TEST(AircraftSprite, TailStrikeLeavesTheWreckWithNoShadowAndTheGameOverTexts) {
    // Wide enough that the shadow reaches past the wreck, where it can be seen gone.
    auto game = start_headless_game(1600, 720);
    const Scale s = scale_of(*game);
    HeldKeys left;
    left.left = true;

    fly(*game, 186, left);
    FrameCopy before;
    {
        HiddenAircraft hidden(*game);
        fly(*game, 1, left);  // frame 187: pitch 7.48, the shadow still under the aircraft
        before = copy_frame(*game);
    }
    ASSERT_FALSE(game->flight.plane->crashed);
    fly(*game, 1, left);  // frame 188: past 7.5 degrees on the ground
    ASSERT_EQ(game->flight.frame, 188);
    ASSERT_TRUE(game->flight.plane->crashed);
    EXPECT_FALSE(game->run);
    EXPECT_EQ(game->flight.end, GameEnd::crashed);
    const FrameCopy after = copy_frame(*game);

    // The wreck: 2 ps_w by ps_w, bottom-left at the world point (position, 0),
    // which is the window's left edge since the view has not moved.
    const Sprite& wreck = *game->plane_pictures.crash;
    EXPECT_NEAR(wreck.w, 2 * s.ps_w, 1);
    EXPECT_NEAR(wreck.h, s.ps_w, 1);
    const double ground_row = game->flight.H - GROUND_BELOW_VIEW / s.pth;
    const int top = static_cast<int>(std::lround(ground_row - wreck.h));
    auto wreck_pixel = [&wreck](int col, int row) {
        return static_cast<const Uint32*>(wreck.surface->pixels)[row * (wreck.surface->pitch / 4) + col];
    };
    long opaque = 0;
    long shown = 0;  // at the best placement within a pixel of the expected one
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            long here = 0;
            opaque = 0;
            for (int row = 0; row < wreck.h; ++row)
                for (int col = 0; col < wreck.w; ++col) {
                    const Uint32 value = wreck_pixel(col, row);
                    const int x = col + dx;
                    const int y = top + row + dy;
                    if ((value >> 24) != 255 || x < 0 || y < 0 || y >= after.h) continue;
                    ++opaque;
                    Uint8 r, g, b;
                    SDL_GetRGB(value, wreck.surface->format, &r, &g, &b);
                    if (near(after.at(x, y), {r, g, b}, 0)) ++here;
                }
            shown = std::max(shown, here);
        }
    ASSERT_GT(opaque, wreck.w * wreck.h / 20) << "the crash picture shows almost nothing";
    EXPECT_GT(static_cast<double>(shown) / static_cast<double>(opaque), 0.97) << "the wreck is not in the frame";

    // The shadow lay on the ground under the aircraft; right of the wreck
    // the crash frame shows the ground bare again.
    const double shadow_start = game->flight.W / 4 + 0.05 * s.ps_w;
    const double shadow_end = shadow_start + 0.9 * s.ps_w * std::cos(game->flight.plane->pitch * std::numbers::pi / 180);
    int shadowed_before = 0;
    int checked = 0;
    for (int x = std::max(wreck.w, static_cast<int>(shadow_start)) + 2; x < static_cast<int>(shadow_end) - 1; ++x) {
        ++checked;
        for (int y = static_cast<int>(ground_row) - 3; y < after.h; ++y)
            if (!near(before.at(x, y), after.at(x, y), 0) &&
                near(before.at(x, y), blend({SHADOW_COLOR.r, SHADOW_COLOR.g, SHADOW_COLOR.b}, after.at(x, y), 150))) {
                ++shadowed_before;
                break;
            }
    }
    ASSERT_GT(checked, 20) << "the shadow does not reach past the wreck at this size";
    EXPECT_GE(shadowed_before, checked - 2) << "shadow still drawn after the crash (or never drawn)";

    // The end screen's texts: the title centred with its top at the middle,
    // the message centred 50 pixels above it.
    TTF_Font* title_font = game->hud.fonts.title;
    TTF_Font* message_font = game->hud.fonts.message;
    const int title_x = static_cast<int>(std::lround(game->flight.W / 2 - text_width(title_font, "Game Over") / 2.0));
    const int message_x =
        static_cast<int>(std::lround(game->flight.W / 2 - text_width(message_font, "The aircraft crashed") / 2.0));
    const int middle = static_cast<int>(game->flight.H / 2);
    double best_title = 0;
    double best_message = 0;
    for (int d = -1; d <= 1; ++d) {
        best_title = std::max(best_title, text_shown_at(*game, title_font, "Game Over", title_x + d, middle));
        best_message = std::max(best_message,
                                text_shown_at(*game, message_font, "The aircraft crashed", message_x + d, middle - 50));
    }
    EXPECT_GT(best_title, 0.98);
    EXPECT_GT(best_message, 0.98);
}
