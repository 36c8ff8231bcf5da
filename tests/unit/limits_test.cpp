// The limits told to the player agree with the flight step that enforces them.
#include <gtest/gtest.h>

#include "flight/limits.h"
#include "flight/plane.h"

namespace {

constexpr double WINDOW_WIDTH = 960;

TEST(Limits, CrashSinkRateFollowsTheMass) {
    Plane p(WINDOW_WIDTH);
    EXPECT_NEAR(crash_sink_rate(p), 6.1998, 1e-4);  // full tank, 68838 kg
    p.mass_fuel = 0;
    EXPECT_NEAR(crash_sink_rate(p), 6.7996, 1e-4);  // empty tank, 57230 kg
}

// One touchdown step from just above the ground with the sink rate a little
// under and a little over the limit.
TEST(Limits, TouchdownCrashesJustPastTheSinkRateLimit) {
    for (double fuel : {11608.0, 5000.0, 0.0}) {
        SCOPED_TRACE(fuel);
        Plane p(WINDOW_WIDTH);
        p.mass_fuel = fuel;
        p.horizontal_speed = 70;
        p.pitch = 3;
        const double limit = crash_sink_rate(p);
        for (double margin : {-0.05, 0.05}) {
            Plane landing = p;
            landing.altitude = 0.001;
            landing.vertical_speed = -(limit + margin);
            landing.update_physics(0.001);
            ASSERT_EQ(landing.altitude, 0);
            EXPECT_EQ(landing.crashed, margin > 0) << "margin " << margin;
        }
    }
}

// One step on the ground a little under and a little over the lift-off speed.
TEST(Limits, LiftOffSpeedIsWhereTheFlightStepLeavesTheGround) {
    struct Case {
        double flaps, thrust, pitch, fuel;
        bool spoilers;
    };
    const Case cases[] = {
        {0, 1, 7.5, 11608, false},  {20, 1, 7.48, 11608, false}, {50, 0, 7.5, 2000, false},
        {10, 0.5, 4, 11608, false}, {20, 1, 7.5, 11608, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flaps);
        Plane p(WINDOW_WIDTH);
        p.flap_deflection = c.flaps;
        p.thrust_level = c.thrust;
        p.mass_fuel = c.fuel;
        p.spoilers = c.spoilers;
        const auto speed = lift_off_speed(p, c.pitch);
        ASSERT_TRUE(speed.has_value());
        for (double margin : {-0.05, 0.05}) {
            Plane rolling = p;
            rolling.pitch = c.pitch;
            rolling.horizontal_speed = *speed + margin;
            rolling.update_physics(0.001);
            EXPECT_EQ(rolling.altitude > 0, margin > 0) << "margin " << margin;
        }
    }
}

TEST(Limits, MoreFlapsLiftOffSooner) {
    Plane p(WINDOW_WIDTH);
    p.thrust_level = 1;
    double previous = 1e9;
    for (double flaps : {0.0, 10.0, 20.0, 30.0}) {
        p.flap_deflection = flaps;
        const double speed = *lift_off_speed(p, p.tail_strike_pitch);
        EXPECT_LT(speed, previous) << flaps;
        previous = speed;
    }
}

TEST(Limits, NoLiftOffWithTheNoseLevel) {
    Plane p(WINDOW_WIDTH);
    p.thrust_level = 1;
    p.flap_deflection = 50;
    EXPECT_FALSE(lift_off_speed(p, 0).has_value());  // no angle of attack, no lift
}

}  // namespace
