// The view window: its scales from the aircraft picture, where the sprite
// stands on screen, and how the view follows the aircraft.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flight/plane.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// A gear-down picture of 840 x 210 pixels is drawn at 300 x 75.
constexpr double IMAGE_W = 840;
constexpr double IMAGE_H = 210;
constexpr double W = 960;
constexpr double H = 720;

struct Configured {
    Plane plane{W};
    View view;
    Configured() { configure_view(view, W, H, IMAGE_W, IMAGE_H, true, plane); }
};

// Half the desktop's width and two thirds of its height, kept real; the
// window itself gets the whole pixels, the fraction dropped (not rounded).
TEST(View, StartUpSizeFromTheDesktop) {
    struct Case {
        int desktop_w, desktop_h;
        double W, H;
        int window_w, window_h;
    };
    const Case cases[] = {
        {1920, 1080, 960, 720, 960, 720},          {1280, 1024, 640, 2048.0 / 3, 640, 682},
        {1366, 768, 683, 512, 683, 512},           {1023, 767, 511.5, 1534.0 / 3, 511, 511},
        {1025, 1000, 512.5, 2000.0 / 3, 512, 666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktop_w) + "x" + std::to_string(c.desktop_h));
        const Size size = start_up_size(c.desktop_w, c.desktop_h);
        EXPECT_DOUBLE_EQ(size.w, c.W);
        EXPECT_DOUBLE_EQ(size.h, c.H);
        EXPECT_EQ(window_pixels(size.w), c.window_w);
        EXPECT_EQ(window_pixels(size.h), c.window_h);
    }
}

TEST(View, ScalesComeFromTheAircraftPicture) {
    const Configured c;
    EXPECT_DOUBLE_EQ(c.view.plane_size.w, 300);
    EXPECT_DOUBLE_EQ(c.view.plane_size.h, 75);
    EXPECT_DOUBLE_EQ(c.view.pixel_to_length, 73.9 / 300);
    EXPECT_DOUBLE_EQ(c.view.pixel_to_height, 18.5 / 75);
}

TEST(View, FirstConfigurationStartsAtTheOrigin) {
    const Configured c;
    EXPECT_EQ(c.view.position_range_screen.first, 0);
    EXPECT_DOUBLE_EQ(c.view.position_range_screen.second, W * 73.9 / 300);
    EXPECT_EQ(c.view.altitude_range_screen.first, -2);
    EXPECT_DOUBLE_EQ(c.view.altitude_range_screen.second, H * 18.5 / 75);
    EXPECT_DOUBLE_EQ(c.view.static_altitude_point, 240);
    EXPECT_NEAR(c.view.takeoff_height, H - 168.0 / 185 * 75, 1e-9);
}

// On the ground the wheel pivot, 0.8 of the sprite's height below its top,
// lies on the screen row of altitude 0, 2 m above the window's bottom.
TEST(View, WheelsStandOnTheRowOfAltitudeZero) {
    const Configured c;
    const double pivot_row = aircraft_screen_y(c.view, 0) + 0.8 * c.view.plane_size.h;
    const double altitude_zero_row = H - (0 - c.view.altitude_range_screen.first) / c.view.pixel_to_height;
    EXPECT_NEAR(pivot_row, altitude_zero_row, 1e-9);
    EXPECT_NEAR(H - pivot_row, 2 / c.view.pixel_to_height, 1e-9);
}

// With a 75 px tall sprite on a 720 px window (pth = 18.5/75 m per px) the
// sprite's top edge is at 720 - (168/185) 75 = 651.89... on the ground and
// rises one pixel per pth metres of the altitude given.
TEST(View, AltitudeToPixel) {
    const Configured c;
    struct Case {
        double altitude;
        double y;
    };
    const Case cases[] = {
        {0, 720 - 168.0 / 185 * 75},
        {18.5, 720 - 168.0 / 185 * 75 - 75},
        {-3.7, 720 - 168.0 / 185 * 75 + 15},
        {500, 720 - 168.0 / 185 * 75 - 500 * 75 / 18.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.altitude);
        EXPECT_NEAR(altitude_to_pixel(c.view, k.altitude), k.y, 1e-9);
    }
}

// The sprite climbs the screen at a fifth of the world's scale until its
// top reaches a third of the window height, at (10/3) H pth - 84 = 508 m.
TEST(View, SpriteClimbsToAThirdOfTheWindowAndStays) {
    const Configured c;
    const double pth = c.view.pixel_to_height;
    struct Case {
        double altitude;
        double y;
    };
    const Case cases[] = {
        {0, c.view.takeoff_height},
        {100, c.view.takeoff_height - 20 / pth},
        {507.9, c.view.takeoff_height - 0.2 * 507.9 / pth},
        {508.1, 240},
        {5000, 240},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.altitude);
        EXPECT_NEAR(aircraft_screen_y(c.view, k.altitude), k.y, 1e-9);
    }
    EXPECT_GT(aircraft_screen_y(c.view, 507.9), 240);
    EXPECT_EQ(aircraft_screen_y(c.view, 508.1), c.view.static_altitude_point);
}

TEST(View, HorizontalShiftFollowsTheSpeedBothWays) {
    Configured c;
    const Range before = c.view.position_range_screen;
    EXPECT_DOUBLE_EQ(shift_view_horizontally(c.view, 100, 0.017), 1.7);
    EXPECT_DOUBLE_EQ(c.view.position_range_screen.first, before.first + 1.7);
    EXPECT_DOUBLE_EQ(c.view.position_range_screen.second, before.second + 1.7);
    EXPECT_DOUBLE_EQ(shift_view_horizontally(c.view, -50, 0.02), -1);
    EXPECT_DOUBLE_EQ(c.view.position_range_screen.first, before.first + 0.7);
    EXPECT_DOUBLE_EQ(c.view.position_range_screen.second, before.second + 0.7);
}

// The view moves vertically only while the sprite is held at its highest place.
TEST(View, VerticalShiftOnlyAtTheHighestSpritePlace) {
    struct Case {
        const char* name;
        double sprite_y;
        double vertical_speed;
        double moved;
    };
    const Case cases[] = {
        {"below the highest place", 241, 20, 0},
        {"at the highest place, climbing", 240, 20, 0.4},
        {"at the highest place, descending", 240, -10, -0.2},
        {"above it (first frame, y still 0), at rest", 0, 0, 0},
        {"above it, climbing", 0, 20, 0.4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Configured c;
        const Range before = c.view.altitude_range_screen;
        shift_view_vertically(c.view, k.sprite_y, k.vertical_speed, 0.02);
        EXPECT_DOUBLE_EQ(c.view.altitude_range_screen.first, before.first + k.moved);
        EXPECT_DOUBLE_EQ(c.view.altitude_range_screen.second, before.second + k.moved);
    }
}

// The view of a 960 x 720 window at the start spans x from 0 to 236.48 m and
// altitudes from -2 to 177.6 m (2 m above the top row). A rectangle is skipped
// only when wholly outside on one axis; touching an edge is inside.
TEST(View, SurfaceCulling) {
    const Configured c;
    const double right = 960 * 73.9 / 300;
    const double top = 720 * 18.5 / 75;
    struct Case {
        const char* name;
        double x, y, length, height;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", 10, 5, 20, 3, true},
        {"left edge past the right edge", right + 0.01, 5, 20, 3, false},
        {"left edge on the right edge", right, 5, 20, 3, true},
        {"right edge before the left edge", -30, 5, 29.99, 3, false},
        {"right edge on the left edge", -30, 5, 30, 3, true},
        {"bottom edge above the top", 10, top + 5, 20, 4.99, false},
        {"bottom edge on the top", 10, top + 5, 20, 5, true},
        {"top edge above, lower part inside", 10, top + 5, 20, 50, true},
        {"top edge below the bottom", 10, -2.01, 20, 3, false},
        {"top edge on the bottom", 10, -2, 20, 3, true},
        {"wider than the view on both sides", -1000, 5, 5000, 3, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(surface_in_view(c.view, k.x, k.y, k.length, k.height), k.drawn);
    }
}

// A resize keeps the scales and the view's left edge; the anchors follow
// the new height, and the bottom goes where a flight at the aircraft's
// altitude has it in the new window: -2 m below the altitude at which the
// sprite reaches a third of the window, (10/3)·H·pth - 84 m, and the climb
// above it added. The 75-pixel sprite gives pth = 18.5/75 m.
TEST(View, ResizePutsTheViewWhereAFlightAtThatAltitudeHasIt) {
    struct Case {
        double altitude, new_W, new_H, bottom;
    };
    const double pth = 18.5 / 75;
    const Case cases[] = {
        {0, 800, 600, -2},                                             // on the ground
        {300, 800, 600, -2},                                           // below the sprite's highest place (409.3 m)
        {2000, 800, 600, -2 + 2000 - (10.0 / 3 * 600 * pth - 84)},     // 1588.67
        {2000, 1600, 1200, -2 + 2000 - (10.0 / 3 * 1200 * pth - 84)},  // 1095.33
        {500, 800, 100, -2 + 500},                                     // the sprite held at H/3 even on the ground
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.altitude) + " m, " + std::to_string(k.new_H));
        Configured c;
        c.plane.altitude = k.altitude;
        shift_view_horizontally(c.view, 100, 1);
        shift_view_vertically(c.view, 240, 50, 1);
        const View before = c.view;
        configure_view(c.view, k.new_W, k.new_H, IMAGE_W, IMAGE_H, false, c.plane);
        EXPECT_EQ(c.view.pixel_to_length, before.pixel_to_length);
        EXPECT_EQ(c.view.pixel_to_height, before.pixel_to_height);
        EXPECT_DOUBLE_EQ(c.view.static_altitude_point, k.new_H / 3);
        EXPECT_NEAR(c.view.takeoff_height, k.new_H - 168.0 / 185 * 75, 1e-9);
        EXPECT_DOUBLE_EQ(c.view.position_range_screen.first, 100);
        EXPECT_DOUBLE_EQ(c.view.position_range_screen.second, 100 + k.new_W * before.pixel_to_length);
        EXPECT_NEAR(c.view.altitude_range_screen.first, k.bottom, 1e-9);
        EXPECT_NEAR(c.view.altitude_range_screen.second, k.bottom + k.new_H * pth + 2, 1e-9);
        // The aircraft keeps its screen x from the first window.
        EXPECT_DOUBLE_EQ(c.plane.x, 240);
    }
}

// After a resize high up, a descent to the ground brings the view's bottom
// back to -2 m, as in a flight never resized: the ground is on screen.
TEST(View, ADescentAfterAResizeEndsWithTheGroundOnScreen) {
    Configured c;
    const double dt = 0.017;
    const double sink = -10;  // m/s
    // Climbed to 2300 m: the view followed from the sprite's highest place on.
    c.plane.altitude = 2300;
    c.view.altitude_range_screen.first += 2300 - (10.0 / 3 * H * (18.5 / 75) - 84);
    c.view.altitude_range_screen.second += 2300 - (10.0 / 3 * H * (18.5 / 75) - 84);
    c.plane.y = aircraft_screen_y(c.view, c.plane.altitude);
    configure_view(c.view, 1280, 960, IMAGE_W, IMAGE_H, false, c.plane);
    c.plane.y = aircraft_screen_y(c.view, c.plane.altitude);
    while (c.plane.altitude > 0) {
        shift_view_vertically(c.view, c.plane.y, sink, dt);
        c.plane.altitude = std::max(0.0, c.plane.altitude + sink * dt);
        c.plane.y = aircraft_screen_y(c.view, c.plane.altitude);
    }
    EXPECT_NEAR(c.view.altitude_range_screen.first, -2, 0.2);
}

// A window shorter than (252/185) of the sprite's height holds the sprite at
// a third of the window even on the ground.
TEST(View, VeryShortWindowClampsTheSpriteOnTheGround) {
    Configured c;
    configure_view(c.view, W, 100, IMAGE_W, IMAGE_H, false, c.plane);
    EXPECT_LT(c.view.takeoff_height, 100.0 / 3);
    EXPECT_DOUBLE_EQ(aircraft_screen_y(c.view, 0), 100.0 / 3);
}

// A picture of another shape gives two different scales; the drawn sprite
// still spans the aircraft's length and height.
TEST(View, ScalesDifferForAnotherPictureShape) {
    Plane plane(W);
    View view;
    configure_view(view, W, H, 900, 150, true, plane);
    EXPECT_NE(view.pixel_to_length, view.pixel_to_height);
    // Drawn at 900/2.8 x 150/2.8 pixels for 73.9 m x 18.5 m.
    EXPECT_DOUBLE_EQ(view.pixel_to_length, 73.9 * 2.8 / 900);
    EXPECT_DOUBLE_EQ(view.pixel_to_height, 18.5 * 2.8 / 150);
}

}  // namespace
