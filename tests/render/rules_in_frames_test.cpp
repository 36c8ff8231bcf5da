// What a player sees, checked against the game's rules with values written
// out here, not taken from the code that makes them: the indicator lines,
// the drawn sizes of the pictures, rectangles of negative size, the city
// rows' zone as the frame uses it, the end screens, and the frame buffers
// after the window shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include "frame/frame.h"
#include "frame/game_state.h"
#include "hud/panels.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/primitives.h"
#include "render_fixture.h"

namespace {

const std::array<std::string, 13> FIRST_FRAME_LINES = {
    "Thrust: 0 %",          "Flaps: 0\u00b0",      "Pitch: 0.0\u00b0", "H.Speed: 0.0 m/s", "V.Speed: 0.0 v/s",
    "climb/sec: 0.0\u00b0", "Altitude: 0.0 m",     "Position: 0.0 m",  "Fuel: 11608 kg",   "Spoilers: Retracted",
    "Gear: Down",           "Next runway: 8000 m", "brakes: off",
};

// Best match of a line of text within a pixel of (x, y).
double shown_near(const Game& game, TTF_Font* font, const std::string& text, double x, double y) {
    double best = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            best = std::max(best, text_shown_at(game, font, text, static_cast<int>(std::lround(x)) + dx,
                                                static_cast<int>(std::lround(y)) + dy));
    return best;
}

}  // namespace

// The thirteen lines of the first frame, in order, each at 0.01 W from the
// left and 15 + 25 n from the top, on a panel 0.02 W wider than the widest.
TEST(IndicatorLines, FirstFrameShowsTheStartValuesInOrder) {
    auto game = start_headless_game(960, 1600);
    fly(*game, 1);
    const auto lines = flight_indicator_lines(*game->flight.plane);
    int widest = 0;
    for (std::size_t n = 0; n < 13; ++n) {
        EXPECT_EQ(lines[n], FIRST_FRAME_LINES[n]) << "line " << n;
        EXPECT_GT(
            shown_near(*game, game->hud.fonts.panel, FIRST_FRAME_LINES[n], 9.6, 15 + 25.0 * static_cast<double>(n)),
            0.98)
            << FIRST_FRAME_LINES[n];
        widest = std::max(widest, text_width(game->hud.fonts.panel, FIRST_FRAME_LINES[n]));
    }
    int edge = 0;
    while (!near(pixel_at(*game, edge, 350), SKY, 0)) ++edge;
    EXPECT_NEAR(edge, 19.2 + widest, 1);
}

// Labels, units, decimals rounded half to even, the minus sign of a negative
// value that rounds to zero, and the words for the three switches.
TEST(IndicatorLines, ValuesUnitsAndWords) {
    struct Case {
        const char* name;
        void (*set)(Plane&);
        std::size_t line;
        const char* text;
    };
    const Case cases[] = {
        {"reverse thrust", [](Plane& p) { p.thrust_level = -0.3; }, 0, "Thrust: -30 %"},
        {"thrust half to even", [](Plane& p) { p.thrust_level = 0.125; }, 0, "Thrust: 12 %"},
        {"flaps", [](Plane& p) { p.flap_deflection = 20; }, 1, "Flaps: 20\u00b0"},
        {"pitch just below zero", [](Plane& p) { p.pitch = -0.04; }, 2, "Pitch: -0.0\u00b0"},
        {"pitch", [](Plane& p) { p.pitch = 7.46; }, 2, "Pitch: 7.5\u00b0"},
        {"horizontal speed", [](Plane& p) { p.horizontal_speed = 231.25; }, 3, "H.Speed: 231.2 m/s"},
        {"vertical speed", [](Plane& p) { p.vertical_speed = -12.75; }, 4, "V.Speed: -12.8 v/s"},
        {"angle of attack just below zero", [](Plane& p) { p.angle_of_attack = -0.01; }, 5, "climb/sec: -0.0\u00b0"},
        {"altitude", [](Plane& p) { p.altitude = 10000.25; }, 6, "Altitude: 10000.2 m"},
        {"position, no separator", [](Plane& p) { p.position = 1234567.25; }, 7, "Position: 1234567.2 m"},
        {"fuel half to even, down", [](Plane& p) { p.mass_fuel = 0.5; }, 8, "Fuel: 0 kg"},
        {"fuel half to even, up", [](Plane& p) { p.mass_fuel = 1.5; }, 8, "Fuel: 2 kg"},
        {"spoilers out", [](Plane& p) { p.spoilers = true; }, 9, "Spoilers: Deployed"},
        {"gear up", [](Plane& p) { p.gear_down = false; }, 10, "Gear: Up"},
        {"between airports", [](Plane& p) { p.position = 12000.4; }, 11, "Next runway: 28000 m"},
        {"behind the start", [](Plane& p) { p.position = -500; }, 11, "Next runway: 500 m"},
        {"past the last runway start", [](Plane& p) { p.position = 121000; }, 11, "Next runway: none"},
        {"brakes on", [](Plane& p) { p.brakes = true; }, 12, "brakes: applied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane plane(960);
        c.set(plane);
        EXPECT_EQ(flight_indicator_lines(plane)[c.line], c.text);
    }
}

// The pictures are drawn at whole pixels, the nearest to their real sizes:
// the 539 x 135 aircraft at 1/2.8 is 192.5 x 48.2, so 193 x 48; the wreck
// twice that width by the aircraft's width, 385 x 193.
TEST(DrawnSizes, NearestWholePixels) {
    auto game = start_headless_game();
    ASSERT_EQ(game->images.plane_sprite_og->w, 539) << "sizes below are for the 539 x 135 picture";
    ASSERT_EQ(game->images.plane_sprite_og->h, 135);
    ASSERT_EQ(game->images.airport_image_og->w, 2160);
    ASSERT_EQ(game->images.airport_image_og->h, 900);
    struct Case {
        const char* name;
        const SpriteHandle& sprite;
        int w, h;
    };
    const AircraftPictures& p = game->plane_pictures;
    const Case cases[] = {
        {"gear down", p.gear_down, 193, 48},
        {"gear up", p.gear_up, 193, 48},
        {"wreck", p.crash, 385, 193},
        {"terminal, a ninth", game->airport_image, 240, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.sprite->w, c.w);
        EXPECT_EQ(c.sprite->h, c.h);
    }
}

// A rectangle of negative length or height is drawn as the same rectangle
// with its edges exchanged.
TEST(Rectangles, NegativeSizeIsTheSameRectangleWithEdgesExchanged) {
    struct Case {
        const char* name;
        double x, y, length, height;
    };
    // All describe the rectangle from x 20 to 60 m and altitude 30 to 50 m.
    const Case cases[] = {
        {"positive", 20, 50, 40, 20},
        {"negative length", 60, 50, -40, 20},
        {"negative height", 20, 30, 40, -20},
        {"both negative", 60, 30, -40, -20},
    };
    constexpr Color RED{200, 0, 0};
    auto game = start_headless_game();
    const View& view = game->flight.view;
    const double ptl = view.pixel_to_length;
    const double pth = view.pixel_to_height;
    // Screen places from the view's mapping: column (x - left)/ptl, row H - (a - bottom)/pth.
    const int left_col = static_cast<int>((20 - view.position_range_screen.first) / ptl);
    const int right_col = static_cast<int>((60 - view.position_range_screen.first) / ptl);
    const int top_row = static_cast<int>(720 - (50 - view.altitude_range_screen.first) / pth);
    const int bottom_row = static_cast<int>(720 - (30 - view.altitude_range_screen.first) / pth);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_rect(game->canvas, SDL_Rect{0, 0, 960, 720}, background_sky_color);
        draw_surface(game->canvas, view, 720, c.x, c.y, c.length, c.height, RED);
        const Rgb red{200, 0, 0};
        EXPECT_TRUE(near(pixel_at(*game, (left_col + right_col) / 2, (top_row + bottom_row) / 2), red, 0));
        EXPECT_TRUE(near(pixel_at(*game, left_col + 2, top_row + 2), red, 0));
        EXPECT_TRUE(near(pixel_at(*game, right_col - 2, bottom_row - 2), red, 0));
        EXPECT_TRUE(near(pixel_at(*game, left_col - 2, top_row + 2), SKY, 0));
        EXPECT_TRUE(near(pixel_at(*game, right_col + 2, bottom_row - 2), SKY, 0));
        EXPECT_TRUE(near(pixel_at(*game, left_col + 2, top_row - 2), SKY, 0));
        EXPECT_TRUE(near(pixel_at(*game, right_col - 2, bottom_row + 2), SKY, 0));
    }
}

// The city rows wrap while the aircraft is in an airport's city zone, which
// ends at a + 3500 + 2400/2 metres less the city tile's width in metres (its
// pixels times the metres per pixel). Each row is put at its wrapping bound
// with the aircraft at rest: the frame wraps it exactly when inside a zone.
TEST(CityRowsInTheFrame, WrapOnlyInsideTheZoneItsFarEndInMetres) {
    struct Case {
        double airport;
        double from_far_end;  // m
        bool wraps;
    };
    const Case cases[] = {
        {0, -0.5, true},     {0, 0.5, false},      {40000, -0.5, true},
        {40000, 0.5, false}, {120000, -0.5, true}, {120000, 0.5, false},
    };
    for (const auto& c : cases) {
        auto game = start_headless_game();
        ParallaxRows& city = game->flight.city;
        const double w = city.tile_width;
        const double far_end = c.airport + 3500 + 2400 / 2.0 - w * game->flight.view.pixel_to_length;
        SCOPED_TRACE(std::to_string(c.airport) + " + " + std::to_string(c.from_far_end - c.airport));
        Plane& plane = *game->flight.plane;
        plane.position = far_end + c.from_far_end;
        plane.altitude = 1000;
        for (auto& tiles : city.tiles_x)
            for (std::size_t m = 0; m < tiles.size(); ++m) tiles[m] = (static_cast<double>(m) - 2) * w;
        fly(*game, 1);
        for (const auto& tiles : city.tiles_x)
            for (std::size_t m = 0; m < tiles.size(); ++m)
                EXPECT_DOUBLE_EQ(tiles[m], (static_cast<double>(m) - (c.wraps ? 0 : 2)) * w) << "tile " << m;
    }
}

// The end screen: title and message centred, the message 50 pixels above the
// title, and on success all three objective boxes filled.
TEST(EndScreens, TitleMessageAndBoxes) {
    struct Case {
        const char* name;
        void (*set)(Plane&);
        const char* title;
        const char* message;
        bool boxes_filled;
    };
    const Case cases[] = {
        {"success",
         [](Plane& p) {
             p.position = 9000;  // on the second airport's runway
             p.altitude = 1500;
         },
         "great work!", "successful!", true},
        {"tail strike", [](Plane& p) { p.pitch = 10; }, "Game Over", "The aircraft crashed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = start_headless_game(960, 720);
        game->flight.objectives = make_objectives(1000);
        c.set(*game->flight.plane);
        fly(*game, 1);
        ASSERT_FALSE(game->run);
        const double title_w = text_width(game->hud.fonts.title, c.title);
        const double message_w = text_width(game->hud.fonts.message, c.message);
        EXPECT_GT(shown_near(*game, game->hud.fonts.title, c.title, 480 - title_w / 2, 360), 0.98);
        EXPECT_GT(shown_near(*game, game->hud.fonts.message, c.message, 480 - message_w / 2, 310), 0.98);
        if (!c.boxes_filled) continue;
        int widest = 0;
        for (const char* text : {"Takeoff from the airport", "Reach an altitude of 1000 m", "Land on an airport"})
            widest = std::max(widest, text_width(game->hud.fonts.panel, text));
        for (int n = 0; n < 3; ++n) {
            int whites = 0;
            for (int y = 45 + 20 * n; y < 60 + 20 * n; ++y)
                for (int x = 960 - widest - 80; x < 960 - widest - 65; ++x)
                    whites += near(pixel_at(*game, x, y), WHITE);
            EXPECT_EQ(whites, 15 * 15) << "box " << n;
        }
    }
}

namespace {

long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

}  // namespace

// A window made huge and then small again gives its frame-sized buffers back
// (one 8000 x 6000 frame is 183 MB).
TEST(FrameBuffers, ShrinkWithTheWindow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
#endif
    auto game = start_headless_game(960, 720);
    fly(*game, 1);
    const long before = resident_kb();
    run_frame(*game, 17, {}, {{WindowEvent::Kind::resize, 8000, 6000}});
    ASSERT_EQ(game->canvas.frame->w, 8000);
    ASSERT_GT(resident_kb(), before + 180000);
    run_frame(*game, 17, {}, {{WindowEvent::Kind::resize, 960, 720}});
    EXPECT_LT(resident_kb(), before + 50000);
}
