// The landing aids' rules: stall, glide-path lights, descent planning,
// predicted touchdown, ground roll; and the end's cause in words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "flight/limits.h"
#include "flight/plane.h"
#include "core/end_cause.h"
#include "session/retry_path.h"
#include "aids/approach_watch.h"
#include "aids/landing_aids.h"
#include "script/number_format.h"

namespace {

constexpr double WINDOW_WIDTH = 960;

TEST(LandingAids, StallAngleIsTheLiftCurvesPeakAtEveryFlapSetting) {
    for (double flaps : {0.0, 20.0, 50.0}) {
        Plane p(WINDOW_WIDTH);
        p.flap_deflection = flaps;
        const double stall = stall_angle(p);
        EXPECT_NEAR(stall, 15, 1e-4) << flaps;
        // Just past it the lift is lower, just before it too.
        Plane probe = p;
        probe.angle_of_attack = stall;
        const double peak = probe.lift_coefficient();
        for (double off : {-0.05, 0.05}) {
            probe.angle_of_attack = stall + off;
            EXPECT_LT(probe.lift_coefficient(), peak);
        }
    }
}

TEST(LandingAids, StallLineColoursOnBothSidesOfEachThreshold) {
    struct Case {
        double angle_of_attack;
        Warning warning;
    };
    const Case cases[] = {
        {0, Warning::none},      {12.95, Warning::none},  {13.05, Warning::near},
        {14.95, Warning::near},  {15.05, Warning::past},  {19, Warning::past},
        {-12.95, Warning::none}, {-13.05, Warning::near}, {-15.05, Warning::past},
    };
    for (const Case& c : cases) {
        Plane p(WINDOW_WIDTH);
        p.angle_of_attack = c.angle_of_attack;
        const AssistLine line = stall_line(p);
        EXPECT_EQ(line.warning, c.warning) << c.angle_of_attack;
    }
    Plane p(WINDOW_WIDTH);
    p.angle_of_attack = 12.34;
    EXPECT_EQ(stall_line(p).text, "Angle of attack 12.3\u00b0, stall at 15.0\u00b0");
}

// The aircraft placed on a ray from runway 2's aim point at the angle.
Plane on_approach(double degrees, double distance = 4000) {
    Plane p(WINDOW_WIDTH);
    p.position = aim_point(2) - distance;
    p.altitude = distance * std::tan(degrees * std::numbers::pi / 180);
    return p;
}

TEST(LandingAids, GlideLightsByApproachAngle) {
    using enum Light;
    struct Case {
        double degrees;
        GlideLights lights;
    };
    const Case cases[] = {
        {1.0, {red, red, red, red}},          {2.45, {red, red, red, red}},        {2.55, {white, red, red, red}},
        {2.80, {white, red, red, red}},       {2.86, {white, white, red, red}},    {3.0, {white, white, red, red}},
        {3.14, {white, white, red, red}},     {3.2, {white, white, white, red}},   {3.45, {white, white, white, red}},
        {3.55, {white, white, white, white}}, {6.0, {white, white, white, white}},
    };
    for (const Case& c : cases) {
        const Plane p = on_approach(c.degrees);
        const auto angle = approach_angle(p, aim_point(2));
        ASSERT_TRUE(angle);
        EXPECT_NEAR(*angle, c.degrees, 1e-9);
        EXPECT_EQ(glide_lights(angle), c.lights) << c.degrees;
    }
    // Past the aim point there is nothing to show.
    Plane past = on_approach(3);
    past.position = aim_point(2) + 1;
    EXPECT_FALSE(approach_angle(past, aim_point(2)));
    EXPECT_EQ(glide_lights(std::nullopt), (GlideLights{off, off, off, off}));
}

TEST(LandingAids, DescentPlanning) {
    Plane p(WINDOW_WIDTH);
    p.position = 20000;
    p.altitude = 1000;
    // Runway 3's aim point is 40300 m: a 3° path from 1000 m starts 19081 m before it.
    const double start = 40300 - 1000 / std::tan(3 * std::numbers::pi / 180);
    ASSERT_TRUE(descent_line(p, watch_of(p)));
    EXPECT_EQ(descent_line(p, watch_of(p))->text, "Descend in " + format_fixed((start - 20000) / 1000, 1) + " km for runway 3");
    // Sinking on the path: how far above or below it.
    Plane low = on_approach(3, 2000);
    low.altitude -= 12;
    low.vertical_speed = -5;
    EXPECT_EQ(descent_line(low, watch_of(low))->text, "3\u00b0 path to runway 2: 12 m below");
    low.altitude += 30;
    EXPECT_EQ(descent_line(low, watch_of(low))->text, "3\u00b0 path to runway 2: 18 m above");
    // Within 30 s of the ground the path line agrees with the predicted
    // touchdown or stands aside: 218 m above the path would come down
    // 4160 m past the aim point at 3°; diving at 20 m/s from 323 m, at
    // 100 m/s, the aircraft meets the ground 385 m short of it.
    Plane diving = low;
    diving.altitude += 200;
    diving.horizontal_speed = 100;
    diving.vertical_speed = -20;
    ASSERT_TRUE(predicted_touchdown(watch_of(diving), diving));
    EXPECT_FALSE(descent_line(diving, watch_of(diving)));
    diving.vertical_speed = -5;  // 65 s from the ground: no prediction, the line stays
    EXPECT_TRUE(descent_line(diving, watch_of(diving)));
    // None on the ground, over a runway, or past the last aim point.
    Plane ground(WINDOW_WIDTH);
    EXPECT_FALSE(descent_line(ground, watch_of(ground)));
    Plane over = low;
    over.position = 9000;
    EXPECT_FALSE(descent_line(over, watch_of(over)));
    Plane beyond = low;
    beyond.position = 130000;
    EXPECT_FALSE(descent_line(beyond, watch_of(beyond)));
}

// A steady approach held at constant controls: the touchdown predicted on
// the way down, along the present path's straight line, agrees with where
// the flight step puts the wheels down, closer as the ground comes nearer.
TEST(LandingAids, PredictedTouchdownAgreesWithTheFlight) {
    Plane p(WINDOW_WIDTH);
    p.position = 20000;
    p.altitude = 600;
    p.horizontal_speed = 118;
    p.vertical_speed = -5.5;
    p.pitch = 3;
    p.thrust_level = 0.32;
    p.flap_deflection = 30;
    p.gear_down = true;
    constexpr double DT = 1.0 / 60;
    std::vector<double> predictions;
    double next_check = 160;
    ApproachWatch watch;
    for (long frame = 1; p.altitude > 0 && !p.crashed; ++frame) {
        if (p.altitude < next_check) {
            if (const auto t = predicted_touchdown(watch, p)) predictions.push_back(*t);
            next_check -= 30;
        }
        p.update_physics(DT);
        watch_approach(watch, p, DT, frame);
    }
    ASSERT_FALSE(p.crashed);
    ASSERT_GE(predictions.size(), 5u);
    for (std::size_t n = 0; n < predictions.size(); ++n) {
        EXPECT_NEAR(predictions[n], p.position, 300);
        if (n > 0) {
            EXPECT_LT(std::abs(predictions[n] - p.position), std::abs(predictions[n - 1] - p.position));
        }
    }
    // More than 30 s from the ground, climbing or on the ground: none.
    Plane high(WINDOW_WIDTH);
    high.altitude = 160;
    high.vertical_speed = -5;
    high.horizontal_speed = 100;
    EXPECT_FALSE(predicted_touchdown(watch_of(high), high));
    high.altitude = 150;
    EXPECT_DOUBLE_EQ(*predicted_touchdown(watch_of(high), high), high.position + 3000);
    high.altitude = 100;
    high.vertical_speed = 1;
    EXPECT_FALSE(predicted_touchdown(watch_of(high), high));
    high.altitude = 0;
    high.vertical_speed = -5;
    EXPECT_FALSE(predicted_touchdown(watch_of(high), high));
    high.altitude = 100;
    // Low and sinking: along the path's straight line, 100 m · 100/5 on.
    high.vertical_speed = -5;
    EXPECT_DOUBLE_EQ(*predicted_touchdown(watch_of(high), high), high.position + 2000);
}

TEST(LandingAids, RunwayLineGivesTheTouchdownAgainstTheRunway) {
    Plane p(WINDOW_WIDTH);
    p.altitude = 50;
    p.horizontal_speed = 100;
    p.vertical_speed = -5;
    // How far on the wheels come down; the aircraft is moved so they do where each case wants.
    const double ahead = 50 * 100 / 5;
    const auto at = [&](double touchdown) {
        p.position = touchdown - ahead;
        return runway_line(p, watch_of(p));
    };
    EXPECT_EQ(at(8450).text, "Runway 2: touchdown 450 m past the start, 3050 m left");
    EXPECT_EQ(at(8450).warning, Warning::none);
    EXPECT_EQ(at(7500).text, "Runway 2: touchdown 500 m short of the start");
    EXPECT_EQ(at(7500).warning, Warning::past);
    EXPECT_EQ(at(11700).text, "Runway 2: touchdown 200 m past the end");
    EXPECT_EQ(at(11700).warning, Warning::past);
}

TEST(LandingAids, GroundRoll) {
    struct Case {
        double thrust, speed;
        const char* text;  // none: no line
        Warning warning;
    };
    const Case cases[] = {
        {-0.5, 60, nullptr, Warning::none},
        {-0.5, 19, "Reverse thrust: Up to idle", Warning::near},
        {0.0, 19, nullptr, Warning::none},
        {-0.5, -1, "Rolling backwards: Up to idle, D to brake", Warning::past},
        {0.0, -1, "Rolling backwards: D to brake", Warning::past},
    };
    for (const Case& c : cases) {
        Plane p(WINDOW_WIDTH);
        p.thrust_level = c.thrust;
        p.horizontal_speed = c.speed;
        const auto line = ground_roll_line(p);
        ASSERT_EQ(line.has_value(), c.text != nullptr) << c.thrust << " " << c.speed;
        if (!line) continue;
        EXPECT_EQ(line->text, c.text);
        EXPECT_EQ(line->warning, c.warning);
    }
    Plane flying(WINDOW_WIDTH);
    flying.altitude = 10;
    flying.thrust_level = -0.1;
    EXPECT_FALSE(ground_roll_line(flying));
}

TEST(EndCause, SaysTheRuleItsLimitAndTheMargin) {
    Plane p(WINDOW_WIDTH);
    p.last_step.contact_vertical_speed = -7.4;
    p.last_step.crashes[static_cast<std::size_t>(CrashRule::hard_landing)] = CrashCause{1, 1};
    // A full aircraft, 68838 kg, breaks its gear at 6.20 m/s: 7.40 is 1.20 too fast.
    EXPECT_EQ(end_cause(p, GameEnd::crashed, 2),
              "hard landing: sinking at 7.40 m/s on touchdown, the limit at this mass is 6.20 m/s (1.20 m/s too fast)");
    Plane strike(WINDOW_WIDTH);
    strike.last_step.crashes[static_cast<std::size_t>(CrashRule::tail_strike)] = CrashCause{7.52, 7.5};
    EXPECT_EQ(end_cause(strike, GameEnd::crashed, 2),
              "tail strike: pitch 7.52 degrees on the ground, the limit is 7.50 degrees (0.02 degrees over)");
    Plane off(WINDOW_WIDTH);
    off.position = 3600;
    EXPECT_EQ(end_cause(off, GameEnd::outside_runway, 0),
              "on the ground at position 3600 m, 100 m past the end of the runway of airport 1 (0 to 3500 m)");
    EXPECT_EQ(end_cause(off, GameEnd::success, 2), "");
}

TEST(RetryPath, NumbersBeforeTheExtension) {
    EXPECT_EQ(retry_path("flight.flight", 2), "flight-2.flight");
    EXPECT_EQ(retry_path("/tmp/a.b/run.flight", 3), "/tmp/a.b/run-3.flight");
    EXPECT_EQ(retry_path("dir/noext", 2), "dir/noext-2");
}

}  // namespace
