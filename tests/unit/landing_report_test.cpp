// The landing report's figures, score and hints, from frames of a flight.
#include <gtest/gtest.h>

#include <algorithm>

#include "flight/plane.h"
#include "example_flights.h"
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
    // Hard and short with no flare: a flare 2 s above the ground, 10 m at
    // 5 m/s, then the touchdown point.
    const LandingReport hard = fly({40120, 5.0, 5, 41500}, 5.2);
    ASSERT_EQ(hard.hints.size(), 2u);
    EXPECT_EQ(hard.hints[0], "flare: nose up about 2\u00b0 at about 10 m (touched down at 5.0 m/s)");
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
        // Firmer than 2.5 m/s, the sink rate hardly falling: no flare.
        {{40500, 2.55, 5, 41500}, GameEnd::success, "flare: nose up", true},
        {{40500, 2.45, 5, 41500}, GameEnd::success, "flare: nose up", false},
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
        const LandingReport r = fly(c.landing, c.landing.sink > 2 ? c.landing.sink + 0.1 : 3, c.end);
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
    const LandingReport hard_short_high = fly({40120, 5.0, 7.0, 43400}, 5.2);
    EXPECT_EQ(hard_short_high.hints,
              (std::vector<std::string>{"flare: nose up about 2\u00b0 at about 10 m (touched down at 5.0 m/s)",
                                        "touch down later: 120 m past the start"}));
    const LandingReport long_high_late = fly({41400, 1.5, 7.0, 43400});
    EXPECT_EQ(long_high_late.hints,
              (std::vector<std::string>{"touch down earlier: 1400 m past the start",
                                        "lower the nose in the flare: 0.50\u00b0 of margin to the tail strike"}));
}

}  // namespace

namespace {

// Frames of a descent as the report sees them: height, sink rate, pitch and
// position; then the touchdown at the last one's position and a stop 1000 m on.
struct Frame {
    double altitude, sink, pitch, position;
};

LandingReport descend(const std::vector<Frame>& frames, double touchdown_sink, double touchdown_pitch) {
    Plane plane(960);
    LandingTrack track;
    for (const Frame& f : frames) {
        plane.altitude = f.altitude;
        plane.vertical_speed = -f.sink;
        plane.pitch = f.pitch;
        plane.position = f.position;
        observe_landing(track, plane, touchdown_of(plane, track.altitude));
    }
    plane.altitude = 0;
    plane.vertical_speed = 0;
    plane.horizontal_speed = 110;
    plane.last_step.contact_vertical_speed = -touchdown_sink;
    plane.last_step.tested_pitch = touchdown_pitch;
    plane.pitch = touchdown_pitch;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    plane.last_step = StepEvents{};
    plane.position += 1000;
    plane.horizontal_speed = 4;
    observe_landing(track, plane, touchdown_of(plane, track.altitude));
    return landing_report(track, plane, GameEnd::success);
}

// The flare judged by where it began and what it did, never by the sink at
// a fixed height; and never two hints that pull opposite ways.
TEST(LandingReport, FlareJudgedByWhereItBegan) {
    // The nose came up at 6 m, sinking 6 m/s: 2 s above the ground is 12 m.
    const LandingReport late = descend({{60, 6, 3, 39000}, {20, 6, 3, 39700}, {6, 6, 3, 40000}, {5.5, 5, 4, 40010},
                                        {5, 4.5, 5, 40020}},
                                       4, 5);
    ASSERT_FALSE(late.hints.empty());
    EXPECT_EQ(late.hints[0], "flare earlier: at about 12 m, not 6 m (sinking 6.0 m/s)");
    // Heights that would read the same in whole metres are told to a tenth.
    const LandingReport close = descend({{60, 6.6, 3, 39000}, {20, 6.6, 3, 39700}, {12.6, 6.6, 3, 39900},
                                         {12, 5.5, 4, 39910}, {5, 4.5, 5, 40020}},
                                        4, 5);
    ASSERT_FALSE(close.hints.empty());
    EXPECT_EQ(close.hints[0], "flare earlier: at about 13.2 m, not 12.6 m (sinking 6.6 m/s)");
    // Begun at 20 m but the nose let down 1.5 degrees before the wheels touched.
    const LandingReport pushed = descend({{60, 6, 3, 39000}, {20, 6, 3, 40000}, {19, 5, 5, 40010}, {5, 2, 5, 40300},
                                          {2, 3, 3.5, 40400}},
                                         3.2, 3.5);
    ASSERT_FALSE(pushed.hints.empty());
    EXPECT_EQ(pushed.hints[0], "hold the nose up to the touchdown: it came down 1.5\u00b0");
    // Begun at 20 m and held, but too little.
    const LandingReport small = descend({{60, 6, 3, 39000}, {20, 6, 3, 40000}, {19, 5.5, 3.5, 40010}, {2, 3.5, 3.5, 40300}},
                                        3.4, 3.5);
    ASSERT_FALSE(small.hints.empty());
    EXPECT_EQ(small.hints[0], "raise the nose further in the flare: touched down at 3.4 m/s");
    // Ballooned 4 m and dropped, touching down short: "flare less" (sooner,
    // nose lower) and "touch down later" pull opposite ways; only the first
    // is given, with the next that agrees with it.
    const LandingReport balloon = descend({{60, 6, 3, 39000}, {15, 6, 3, 40000}, {14, 2, 6, 40010}, {10, -2, 7, 40050},
                                           {14, 1, 7, 40100}, {3, 5, 7, 40200}},
                                          5, 7);
    ASSERT_FALSE(balloon.hints.empty());
    EXPECT_EQ(balloon.hints[0], "flare less: it climbed 4.0 m in the flare and dropped");
    for (const std::string& hint : balloon.hints) EXPECT_NE(hint.rfind("touch down later", 0), 0u) << hint;
}

// Each hint, followed, scores higher: a flight with the fault and the same
// flight with the hint followed (tests/unit/flights/, against the approach
// example). And the manual's recipe, flown exactly, earns an A.
LandingReport report_of(const std::string& path) {
    LandingTrack track;
    std::optional<LandingReport> report;
    fly_script(script_file(path), [&](const Flight& f, const FlightStep& step) {
        observe_landing(track, *f.plane, step.touchdown);
        if (step.end != GameEnd::none) report = landing_report(track, *f.plane, step.end);
    });
    EXPECT_TRUE(report) << path << " does not end";
    return report.value_or(LandingReport{});
}

bool has_hint(const LandingReport& r, const std::string& start) {
    return std::any_of(r.hints.begin(), r.hints.end(), [&](const std::string& h) { return h.rfind(start, 0) == 0; });
}

TEST(LandingReport, EachHintFollowedScoresHigher) {
    struct Pair {
        const char* fault;
        const char* hint;
        const char* followed;
    } pairs[] = {
        {"tests/unit/flights/approach-flare-late.flight", "flare earlier", "examples/challenge-approach.flight"},
        {"tests/unit/flights/approach-flare-ballooned.flight", "flare less", "examples/challenge-approach.flight"},
        {"examples/challenge-approach.flight", "touch down earlier: 805 m past the start; flare later",
         "tests/unit/flights/approach-recipe.flight"},
        {"tests/unit/flights/approach-no-flare.flight", "flare: nose up about 2\u00b0 at about 13 m",
         "examples/challenge-approach.flight"},
        {"tests/unit/flights/approach-flare-let-down.flight", "hold the nose up to the touchdown: it came down 1.0\u00b0",
         "examples/challenge-approach.flight"},
        {"tests/unit/flights/approach-flare-small.flight", "raise the nose further in the flare",
         "examples/challenge-approach.flight"},
        {"tests/unit/flights/approach-brake-late.flight", "brake sooner: 290 m of runway left",
         "examples/challenge-approach.flight"},
        {"tests/unit/flights/approach-dive-steep.flight", "touch down later: 296 m past the start",
         "tests/unit/flights/approach-dive-shallow.flight"},
        {"tests/unit/flights/approach-dive-nose-high.flight", "lower the nose in the flare: 0.42\u00b0 of margin",
         "tests/unit/flights/approach-dive-nose-lowered.flight"},
        {"tests/unit/flights/approach-crossed-high.flight",
         "touch down earlier: 845 m past the start; cross the start lower (30 m up)",
         "tests/unit/flights/approach-crossed-lower.flight"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.fault);
        const LandingReport fault = report_of(p.fault);
        const LandingReport followed = report_of(p.followed);
        EXPECT_TRUE(has_hint(fault, p.hint)) << (fault.hints.empty() ? "" : fault.hints[0]);
        // Followed, the hint is gone in any form, whatever its figures.
        const std::string hint = p.hint;
        const std::size_t colon = hint.find(':');
        EXPECT_FALSE(has_hint(followed, colon == std::string::npos ? hint : hint.substr(0, colon + 1)));
        EXPECT_GT(followed.score, fault.score);
    }
}

TEST(LandingReport, TheManualsRecipeEarnsAnA) {
    const LandingReport recipe = report_of("tests/unit/flights/approach-recipe.flight");
    EXPECT_GE(recipe.score, 90);
    EXPECT_EQ(recipe.grade, "A, excellent");
    EXPECT_LE(recipe.sink, 2.0);
    EXPECT_GE(recipe.past_start, 300);
    EXPECT_LE(recipe.past_start, 700);
}

}  // namespace
