// The vertical situation display's geometry: where its panel stands in the
// assist's room, and where the world's points fall in its plot.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "aids/approach_watch.h"
#include "aids/landing_aids.h"
#include "aids/vsd.h"
#include "flight/plane.h"
#include "world/world.h"

namespace {

TEST(Vsd, LayoutSharesTheRoom) {
    struct Case {
        PixelBox room;
        bool display;
    };
    const Case cases[] = {
        {{370, 125, 230, 345}, true},    // 640x480
        {{450, 125, 470, 585}, true},    // 960x720
        {{800, 125, 1080, 945}, true},   // 1920x1080
        {{370, 125, 230, 200}, false},   // 640x335: too low for both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room.w);
        const AssistLayout layout = assist_layout(c.room);
        // The text panel: as wide as the room up to the widest, at its right and top.
        EXPECT_EQ(layout.text.w, std::min(c.room.w, ASSIST_WIDEST));
        EXPECT_EQ(layout.text.right(), c.room.right());
        EXPECT_EQ(layout.text.y, c.room.y);
        ASSERT_EQ(layout.vsd.has_value(), c.display);
        if (!layout.vsd) continue;
        const PixelBox& v = *layout.vsd;
        // At the room's bottom, as wide as the text panel, half as high, under it with a gap.
        EXPECT_EQ(v.bottom(), c.room.bottom());
        EXPECT_EQ(v.x, layout.text.x);
        EXPECT_EQ(v.w, layout.text.w);
        EXPECT_LE(v.h, v.w / 2);
        EXPECT_GE(v.h, VSD_LOWEST);
        EXPECT_LE(layout.text.bottom() + ASSIST_PANELS_GAP, v.y);
    }
}

TEST(Vsd, WorldPointsInThePlot) {
    const PixelBox plot{100, 200, 400, 200};
    Plane p(960);
    p.position = aim_point(2) - 3000;
    p.altitude = 3000 * std::tan(3 * std::numbers::pi / 180);  // on the path
    p.horizontal_speed = 100;
    p.vertical_speed = -100 * std::tan(3 * std::numbers::pi / 180);
    const ApproachWatch watch = watch_of(p);
    const VsdPicture v = vsd_picture(plot, p, watch, GhostSpot{p.position - 100, p.altitude + 5});
    // The range and what it reaches.
    EXPECT_DOUBLE_EQ(v.to - p.position, watch.range);
    EXPECT_NEAR(p.position - v.from, VSD_BEHIND_SHARE * watch.range, 1e-9);
    // The aircraft at its share of the way across and up.
    EXPECT_NEAR(v.aircraft.x, plot.x + VSD_BEHIND_SHARE / (1 + VSD_BEHIND_SHARE) * plot.w, 1e-9);
    EXPECT_NEAR(v.aircraft.y, plot.bottom() - p.altitude / v.top * plot.h, 1e-9);
    // Runway 2 on the ground, from its start to the plot's edge or its end.
    ASSERT_FALSE(v.runways.empty());
    EXPECT_EQ(v.runways.back().airport, 2);
    EXPECT_NEAR(v.runways.back().left, v.at(AIRPORTS[1], 0).x, 1e-9);
    // The aim point, and the 3° path from it passing through the aircraft.
    ASSERT_TRUE(v.aim_point && v.glide_path);
    EXPECT_NEAR(v.aim_point->x, v.at(aim_point(2), 0).x, 1e-9);
    EXPECT_NEAR(v.glide_path->to.x, v.aim_point->x, 1e-9);
    EXPECT_NEAR(v.glide_path->to.y, plot.bottom(), 1e-9);
    const double along = (v.aircraft.x - v.glide_path->from.x) / (v.glide_path->to.x - v.glide_path->from.x);
    EXPECT_NEAR(v.glide_path->from.y + along * (v.glide_path->to.y - v.glide_path->from.y), v.aircraft.y, 1e-6);
    // On the path and sinking along it: the predicted path ends at the
    // predicted touchdown, on the aim point (30 s of 100 m/s reach 3000 m).
    ASSERT_TRUE(v.predicted_path && v.touchdown);
    EXPECT_NEAR(v.predicted_path->to.x, v.touchdown->x, 1e-6);
    EXPECT_NEAR(v.touchdown->x, v.aim_point->x, 1e-6);
    EXPECT_TRUE(v.touchdown_on_runway);
    // The ghost 100 m behind and 5 m above.
    ASSERT_TRUE(v.ghost);
    EXPECT_LT(v.ghost->x, v.aircraft.x);
    EXPECT_LT(v.ghost->y, v.aircraft.y);
    // Off the plot, no ghost; on the ground, no path ahead.
    EXPECT_FALSE(vsd_picture(plot, p, watch, GhostSpot{p.position + 2 * watch.range, 10}).ghost);
    Plane ground(960);
    const VsdPicture rolling = vsd_picture(plot, ground, watch_of(ground));
    EXPECT_FALSE(rolling.predicted_path);
    // At rest on the first runway the display looks on to the second's aim point.
    ASSERT_TRUE(rolling.aim_point);
    EXPECT_NEAR(rolling.aim_point->x, rolling.at(aim_point(2), 0).x, 1e-9);
}

}  // namespace
