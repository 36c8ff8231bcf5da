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

namespace {

// A crash of one rule, as the flight step records it.
LandingReport crash(CrashRule rule, double value, double limit, bool touched_down) {
    Plane plane(960);
    LandingTrack track;
    track.touched_down = touched_down;
    plane.crashed = true;
    plane.last_step.crashes[static_cast<std::size_t>(rule)] = CrashCause{value, limit};
    return landing_report(track, plane, GameEnd::crashed);
}

// Every hint at its rule's threshold: given just past it, not given just inside it.
TEST(LandingReport, EachHintAtItsThreshold) {
    const auto has = [](const LandingReport& r, const std::string& start) {
        for (const std::string& hint : r.hints)
            if (hint.rfind(start, 0) == 0) return true;
        return false;
    };
    // The landing: sink 0.5 to 2 m/s, touchdown 300 to 700 m past the start,
    // a degree of margin to the tail strike, 500 m of runway left.
    struct Case {
        Landing landing;
        GameEnd end;
        std::string hint;
        bool given;
    } cases[] = {
        {{40500, 2.05, 5, 41500}, GameEnd::success, "flare earlier", true},
        {{40500, 1.95, 5, 41500}, GameEnd::success, "flare earlier", false},
        {{40500, 0.45, 5, 41500}, GameEnd::success, "flare less", true},
        {{40500, 0.55, 5, 41500}, GameEnd::success, "flare less", false},
        {{40295, 1.5, 5, 41500}, GameEnd::success, "touch down later", true},
        {{40305, 1.5, 5, 41500}, GameEnd::success, "touch down later", false},
        {{40705, 1.5, 5, 41500}, GameEnd::success, "touch down earlier", true},
        {{40695, 1.5, 5, 41500}, GameEnd::success, "touch down earlier", false},
        {{40500, 1.5, 6.55, 41500}, GameEnd::success, "lower the nose in the flare", true},
        {{40500, 1.5, 6.45, 41500}, GameEnd::success, "lower the nose in the flare", false},
        {{40500, 1.5, 5, 43010}, GameEnd::success, "brake sooner: 490 m of runway left", true},
        {{40500, 1.5, 5, 42990}, GameEnd::success, "brake sooner", false},
        // Rolled off the runway's end.
        {{40500, 1.5, 5, 43600}, GameEnd::outside_runway, "brake sooner: spoilers (S), brakes (D) and reverse", true},
        {{40500, 1.5, 5, 41500}, GameEnd::success, "a fine landing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint + (c.given ? " given" : " not given"));
        const LandingReport r = fly(c.landing, 3, c.end);
        EXPECT_EQ(has(r, c.hint), c.given) << (r.hints.empty() ? "" : r.hints[0]);
    }
    // Crashes: each names its rule's figures.
    const LandingReport fast = crash(CrashRule::overspeed, 280.5, 265.2, false);
    ASSERT_FALSE(fast.hints.empty());
    EXPECT_EQ(fast.hints[0], "keep the speed down: overspeed: 280.50 m/s, the limit is 265.20 m/s (15.30 m/s over)");
    EXPECT_EQ(crash(CrashRule::tail_strike, 8.25, 7.5, true).hints[0], "hold the nose lower on the ground: 8.25\u00b0 on the ground");
    EXPECT_EQ(crash(CrashRule::tail_strike, 8.25, 7.5, false).hints[0], "rotate more slowly: 8.25\u00b0 on the ground");
    // No touchdown and no success: the whole task.
    Plane plane(960);
    const LandingReport nothing = landing_report(LandingTrack{}, plane, GameEnd::none);
    EXPECT_EQ(nothing.hints, std::vector<std::string>{"land on a runway and stop on it"});
}

// With more faults than the two shown, the two that matter most are shown:
// the flare, then the touchdown point, then the nose, then the braking.
TEST(LandingReport, TheTwoMostImportantHintsAreShown) {
    const LandingReport hard_short_high = fly({40120, 5.5, 7.0, 43400}, 5.8);
    EXPECT_EQ(hard_short_high.hints,
              (std::vector<std::string>{"flare earlier: sinking 5.8 m/s at 10 m", "touch down later: 120 m past the start"}));
    const LandingReport long_high_late = fly({41400, 1.5, 7.0, 43400});
    EXPECT_EQ(long_high_late.hints,
              (std::vector<std::string>{"touch down earlier: 1400 m past the start",
                                        "lower the nose in the flare: 0.50\u00b0 of margin to the tail strike"}));
}

}  // namespace
