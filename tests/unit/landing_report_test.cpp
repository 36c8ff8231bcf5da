// The landing report's figures, score and hints, from frames of a flight.
#include <gtest/gtest.h>

#include <algorithm>

#include "flight/plane.h"
#include "practice/landing_report.h"
#include "world/world.h"

namespace {

// A flight reduced to what the report reads: a frame in the air at 10.5 m,
// one through 10 m at `sink_at_10`, the touchdown, and the roll to a stop.
struct Landing {
    double touchdown_at;  // m from the start of the first runway
    double sink;          // m/s at the touchdown
    double pitch;
    double stop_at;  // where the speed falls below the landed speed
};

LandingReport fly(const Landing& l, double sink_at_10 = 3, GameEnd end = GameEnd::success) {
    Plane plane(960);
    LandingTrack track;
    plane.altitude = 10.5;
    plane.vertical_speed = -sink_at_10;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    plane.altitude = 9.5;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    plane.altitude = 0;
    plane.vertical_speed = 0;
    plane.position = l.touchdown_at;
    plane.horizontal_speed = 110;
    plane.last_step.contact_vertical_speed = -l.sink;
    plane.last_step.tested_pitch = l.pitch;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    plane.last_step = StepEvents{};
    plane.position = l.stop_at;
    plane.horizontal_speed = 4;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    return landing_report(track, plane, end);
}

TEST(LandingReport, FiguresOfTheLastTouchdown) {
    const LandingReport r = fly({40500, 1.5, 5, 41500});
    EXPECT_TRUE(r.landed);
    EXPECT_DOUBLE_EQ(r.sink, 1.5);
    EXPECT_DOUBLE_EQ(r.pitch_margin, 2.5);
    EXPECT_DOUBLE_EQ(r.past_start, 500);
    EXPECT_EQ(r.airport, 3);
    EXPECT_DOUBLE_EQ(*r.stop_distance, 1000);
    EXPECT_DOUBLE_EQ(*r.runway_left, 2000);
    EXPECT_EQ(r.score, 100);
    EXPECT_EQ(r.grade, "A, excellent");
    const auto lines = landing_report_lines(r);
    EXPECT_EQ(lines[0], "Touchdown: sinking 1.50 m/s (295 ft/min)");  // 1.5 m/s * 196.85 ft/min per m/s
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hint: a fine landing: fly it again the same way"), lines.end());
}

TEST(LandingReport, ScoreFallsOffSmoothlyOutsideTheBands) {
    struct Case {
        Landing landing;
        int score;
    } cases[] = {
        {{40500, 2.0, 5, 41500}, 100},
        {{40500, 4.1, 5, 41500}, 80},    // sink: half way from 2 to the 6.2 m/s limit costs 20 of 40
        {{40500, 0.0, 5, 41500}, 90},    // a touch with no sink keeps 30 of 40
        {{40150, 1.5, 5, 41500}, 88},    // 150 m past the start: half of 25
        {{41100, 1.5, 5, 41500}, 88},    // 1100 m: half way from 700 to 1500
        {{40500, 1.5, 7.0, 41500}, 93},  // half a degree of margin: half of 15
        {{40500, 1.5, 5, 43250}, 90},    // 250 m of runway left: half of 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landing.touchdown_at + c.landing.sink + c.landing.pitch + c.landing.stop_at);
        EXPECT_EQ(fly(c.landing).score, c.score);
    }
    // Parts never pass their weight nor fall below nothing.
    EXPECT_DOUBLE_EQ(sink_points(20, 6.2), 0);
    EXPECT_DOUBLE_EQ(touchdown_points(-300), 0);
    EXPECT_DOUBLE_EQ(touchdown_points(5000), 0);
    EXPECT_DOUBLE_EQ(stop_points(std::nullopt), 0);
}

TEST(LandingReport, HintsFromTheFigures) {
    // Hard and short: the flare first, with the sink at 10 m, then the touchdown point.
    const LandingReport hard = fly({40120, 5.5, 5, 41500}, 5.8);
    ASSERT_EQ(hard.hints.size(), 2u);
    EXPECT_EQ(hard.hints[0], "flare earlier: sinking 5.8 m/s at 10 m");
    EXPECT_EQ(hard.hints[1], "touch down later: 120 m past the start");
    // Long, and little runway left.
    const LandingReport late = fly({41400, 1.5, 5, 43400});
    ASSERT_EQ(late.hints.size(), 2u);
    EXPECT_EQ(late.hints[0], "touch down earlier: 1400 m past the start");
    EXPECT_EQ(late.hints[1], "brake sooner: 100 m of runway left");
}

TEST(LandingReport, CrashScoresNothingAndNamesItsCause) {
    Plane plane(960);
    LandingTrack track;
    plane.pitch = 7.52;
    plane.crashed = true;
    plane.last_step.crashes[static_cast<std::size_t>(CrashRule::tail_strike)] = CrashCause{7.52, 7.5};
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    const LandingReport r = landing_report(track, plane, GameEnd::crashed);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.grade, "F, failed");
    EXPECT_EQ(r.cause, "tail strike: pitch 7.52 degrees on the ground, the limit is 7.50 degrees (0.02 degrees over)");
    ASSERT_FALSE(r.hints.empty());
    EXPECT_EQ(r.hints[0], "rotate more slowly: 7.52\u00b0 on the ground");
    // A landing that rolls off the runway's end scores nothing either.
    EXPECT_EQ(fly({40500, 1.5, 5, 43600}, 3, GameEnd::outside_runway).score, 0);
}

}  // namespace
