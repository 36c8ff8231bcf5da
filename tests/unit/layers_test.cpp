// The parallax rows: their layout, scrolling and wrap, and the city rows'
// zones around the airports.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "world/layers.h"

namespace {

constexpr double W = 960;

std::vector<double> tiles_at(std::initializer_list<double> xs) { return xs; }

void expect_tiles_near(const std::vector<double>& tiles, const std::vector<double>& expected) {
    ASSERT_EQ(tiles.size(), expected.size());
    for (std::size_t m = 0; m < tiles.size(); ++m) EXPECT_NEAR(tiles[m], expected[m], 1e-9) << "tile " << m;
}

// The rows are drawn far to near: each nearer row moves faster, none as fast
// as the city rows or the ground, and the altitudes are the landscape
// picture's listed heights (in eighths of a metre) of each row.
TEST(Layers, LandscapeRowsLayout) {
    const ParallaxRows rows = make_landscape_rows(400, 300, W);
    ASSERT_EQ(rows.parallax_speed.size(), 16u);
    for (std::size_t i = 1; i < rows.parallax_speed.size(); ++i)
        EXPECT_GT(rows.parallax_speed[i], rows.parallax_speed[i - 1]) << i;
    EXPECT_DOUBLE_EQ(rows.parallax_speed.front(), 0.1);
    EXPECT_LT(rows.parallax_speed.back(), make_city_rows(320, 100, W).parallax_speed.front());
    const double listed[] = {1840, 1350, 1200, 780, 720, 400, 400, 240, 240, 240, 40, 190, 37, 0, 0, -20};
    ASSERT_EQ(rows.altitude.size(), std::size(listed));
    for (std::size_t i = 0; i < std::size(listed); ++i) EXPECT_DOUBLE_EQ(rows.altitude[i], listed[i] / 8) << i;
    ASSERT_EQ(rows.tiles_x.size(), 16u);
    // Two spare tiles beyond the ceil(960 / 400) = 3 that span the window.
    for (const auto& tiles : rows.tiles_x) EXPECT_EQ(tiles, tiles_at({0, 400, 800, 1200, 1600}));
}

TEST(Layers, CityRowsLayout) {
    const ParallaxRows rows = make_city_rows(320, 100, W);
    EXPECT_EQ(rows.parallax_speed, (std::vector<double>{0.9, 0.95, 1}));
    EXPECT_EQ(rows.altitude, (std::vector<double>{1, 0, -1}));
    ASSERT_EQ(rows.tiles_x.size(), 3u);
    // Three spare tiles beyond the ceil(960 / 320) = 3 that span the window.
    for (const auto& tiles : rows.tiles_x) EXPECT_EQ(tiles, tiles_at({0, 320, 640, 960, 1280, 1600}));
}

// A window width with a fraction still needs whole tiles to cover it.
TEST(Layers, TileCountRoundsTheWindowUp) {
    EXPECT_EQ(make_landscape_rows(400, 300, 682.666).tiles_x[0].size(), 4u);
    EXPECT_EQ(make_landscape_rows(400, 300, 800).tiles_x[0].size(), 4u);
    EXPECT_EQ(make_landscape_rows(400, 300, 800.5).tiles_x[0].size(), 5u);
    EXPECT_EQ(make_city_rows(400, 300, 800.5).tiles_x[0].size(), 6u);
}

TEST(Layers, NothingMovesAtRest) {
    ParallaxRows rows = make_landscape_rows(400, 300, W);
    const ParallaxRows before = rows;
    scroll_landscape(rows, 0, 0.25);
    EXPECT_EQ(rows.tiles_x, before.tiles_x);
}

// With 1 m per pixel, a move of 1600 m scrolls a row of factor k by 1600 k
// pixels. A row whose first tile reaches -2 tile widths (-800) jumps back
// whole to its start, whatever its overshoot.
TEST(Layers, LandscapeScrollsByItsFactorAndWraps) {
    ParallaxRows rows = make_landscape_rows(400, 300, W);
    scroll_landscape(rows, 1600, 1);
    const std::vector<double> start = {0, 400, 800, 1200, 1600};
    expect_tiles_near(rows.tiles_x[0], {-160, 240, 640, 1040, 1440});  // 0.1
    expect_tiles_near(rows.tiles_x[7], {-720, -320, 80, 480, 880});    // 0.45
    expect_tiles_near(rows.tiles_x[8], start);                         // 0.5: exactly at -800
    expect_tiles_near(rows.tiles_x[9], start);                         // 0.55: 80 px past it
    expect_tiles_near(rows.tiles_x[15], start);                        // 0.85
}

TEST(Layers, ScaleTurnsMetresIntoPixels) {
    ParallaxRows rows = make_landscape_rows(400, 300, W);
    scroll_landscape(rows, 10, 0.25);
    expect_tiles_near(rows.tiles_x[8], {-20, 380, 780, 1180, 1580});
}

// Scrolled a little at a time, every row stays one strip whose first tile
// lies in (-800, 0], so the strip always spans the window.
TEST(Layers, RowsStayInStepWhileScrolling) {
    ParallaxRows rows = make_landscape_rows(400, 300, W);
    for (int frame = 0; frame < 5000; ++frame) {
        scroll_landscape(rows, 3.7, 0.25);
        for (const auto& tiles : rows.tiles_x) {
            ASSERT_GT(tiles[0], -800);
            ASSERT_LE(tiles[0], 0);
            for (std::size_t m = 1; m < tiles.size(); ++m)
                ASSERT_NEAR(tiles[m], tiles[0] + 400.0 * static_cast<double>(m), 1e-6);
        }
    }
}

// Going backwards every row slides to the right and never wraps.
TEST(Layers, BackwardsSlidesRightWithoutLimit) {
    ParallaxRows rows = make_landscape_rows(400, 300, W);
    scroll_landscape(rows, -10000, 1);
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i) {
        SCOPED_TRACE(i);
        const double moved = rows.parallax_speed[i] * 10000;
        expect_tiles_near(rows.tiles_x[i], {moved, 400 + moved, 800 + moved, 1200 + moved, 1600 + moved});
    }
}

// The city zone of an airport at a runs from a - 1200 to a + 4700 less the
// city tile's length (100 m here), both open; the arrival band for the view's
// right edge is the open band (a - 2500, a - 2400).
TEST(CityZones, CloseAndArrivingByAirport) {
    struct Case {
        double position;
        double view_right;
        bool close;
        bool arriving;
    };
    const Case cases[] = {
        {0, 240, true, false},
        {-1200, 0, false, false},
        {-1199.9, 0, true, false},
        {4599.9, 4800, true, false},
        {4600, 4800, false, false},
        {5000, 5500, false, false},
        {5000, 5500.1, false, true},
        {5000, 5599.9, false, true},
        {5000, 5600, false, false},
        {6800, 7000, false, false},
        {6800.1, 7000, true, false},
        {12599.9, 12800, true, false},
        {20000, 20200, false, false},
        {37000, 37550, false, true},
        {-2600, -2450, false, true},
        {117300, 117550, false, true},
        {123000, 123200, true, false},
        {125000, 125200, false, false},
        // Both at once: a zone and another airport's band.
        {100, 5550, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        SCOPED_TRACE(c.view_right);
        const CityZones zones = city_zones(c.position, c.view_right, 100);
        EXPECT_EQ(zones.close_to_airports, c.close);
        EXPECT_EQ(zones.arriving_to_airports, c.arriving);
    }
}

// With 1 m per pixel and 320 px tiles, a 700 m move takes the factor-1 row's
// first tile to -700, past its bound of -640.
TEST(CityRows, WrapOnlyInsideAZone) {
    ParallaxRows inside = make_city_rows(320, 100, W);
    scroll_city(inside, 700, 1, {.close_to_airports = true}, W);
    expect_tiles_near(inside.tiles_x[2], {0, 320, 640, 960, 1280, 1600});
    expect_tiles_near(inside.tiles_x[0], {-630, -310, 10, 330, 650, 970});  // 0.9: not yet

    ParallaxRows outside = make_city_rows(320, 100, W);
    scroll_city(outside, 700, 1, {}, W);
    expect_tiles_near(outside.tiles_x[2], {-700, -380, -60, 260, 580, 900});
}

// Arriving parks every tile just beyond the window's right edge, taking the
// current window width, and wins over the wrap.
TEST(CityRows, ParkBeyondTheRightEdgeThenSlideIn) {
    ParallaxRows rows = make_city_rows(320, 100, W);
    scroll_city(rows, 700, 1, {.close_to_airports = true, .arriving_to_airports = true}, 800);
    for (const auto& tiles : rows.tiles_x) expect_tiles_near(tiles, {800, 1120, 1440, 1760, 2080, 2400});

    // Out of the band, each row slides in at its own speed.
    scroll_city(rows, 100, 1, {}, 800);
    expect_tiles_near(rows.tiles_x[0], {710, 1030, 1350, 1670, 1990, 2310});
    expect_tiles_near(rows.tiles_x[2], {700, 1020, 1340, 1660, 1980, 2300});
}

TEST(CityRows, BackwardsNeverWraps) {
    ParallaxRows rows = make_city_rows(320, 100, W);
    scroll_city(rows, -1000, 1, {.close_to_airports = true}, W);
    expect_tiles_near(rows.tiles_x[2], {1000, 1320, 1640, 1960, 2280, 2600});
}

}  // namespace
