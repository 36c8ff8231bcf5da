// One frame of the aircraft's physics: fuel, accelerations, integration,
// ground contact, and the three ways to crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flight/limits.h"
#include "flight/plane.h"

namespace {

constexpr double FRAME = 0.017;  // s, a frame at about 60 frames per second

Plane fresh_plane() { return Plane(960); }

// In the air, gear down, nose level, no thrust.
Plane airborne(double altitude, double horizontal_speed, double vertical_speed) {
    Plane p = fresh_plane();
    p.altitude = altitude;
    p.horizontal_speed = horizontal_speed;
    p.vertical_speed = vertical_speed;
    return p;
}

double just_above(double value) { return std::nextafter(value, std::numeric_limits<double>::infinity()); }

TEST(FlightStep, FirstStepsFromRestAtFullThrust) {
    Plane p = fresh_plane();
    p.thrust_level = 1;

    p.update_physics(FRAME);
    EXPECT_NEAR(11608 - p.mass_fuel, 0.10404, 1e-9);
    EXPECT_NEAR(p.horizontal_speed, 340000 / 68837.89596 * FRAME, 1e-12);
    EXPECT_NEAR(p.horizontal_speed, 0.0839654, 1e-7);
    EXPECT_NEAR(p.position, 0.0014274, 1e-7);
    // The weight pushed it into the ground and the touchdown put it back.
    EXPECT_EQ(p.altitude, 0);
    EXPECT_EQ(p.vertical_speed, 0);
    EXPECT_FALSE(p.crashed);

    // Now rolling, the wheels have friction.
    p.update_physics(FRAME);
    EXPECT_NEAR(p.horizontal_speed, 0.164595, 1e-6);
    EXPECT_NEAR(p.position, 0.0042255, 1e-7);
    EXPECT_EQ(p.altitude, 0);
}

TEST(FlightStep, FlightPathIgnoresTheHorizontalDirection) {
    struct Case {
        double horizontal_speed;
        double vertical_speed;
        double slope;
    };
    const Case cases[] = {
        {100, 100, 45}, {-100, 100, 45}, {100, -100, -45}, {0, -30, -90}, {0, 0, 0}, {50, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal_speed);
        SCOPED_TRACE(c.vertical_speed);
        Plane p = airborne(2000, c.horizontal_speed, c.vertical_speed);
        p.pitch = 3;
        p.update_physics(1e-9);
        EXPECT_NEAR(p.slope, c.slope, 1e-9);
        EXPECT_NEAR(p.angle_of_attack, 3 - c.slope, 1e-9);
    }
}

// The vertical speed tested on touchdown is the one after this step's
// acceleration; a step of 10 microseconds hardly changes the given one.
TEST(FlightStep, HardLandingThreshold) {
    struct Case {
        double fuel;
        double vertical_speed;
        bool crashes;
    };
    const Case cases[] = {
        {11608, -6.19, false}, {11608, -6.20, true}, {11608, -1, false}, {0, -6.79, false}, {0, -6.80, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fuel);
        SCOPED_TRACE(c.vertical_speed);
        Plane p = airborne(1e-6, 0, c.vertical_speed);
        p.mass_fuel = c.fuel;
        p.update_physics(1e-5);
        EXPECT_EQ(p.crashed, c.crashes);
        EXPECT_EQ(p.altitude, 0);
        EXPECT_EQ(p.vertical_speed, 0);
    }
}

// With no time passing the touchdown sees exactly the given speed, so the
// energy can be put exactly on the limit: the limit itself is survived.
TEST(FlightStep, TouchdownExactlyAtTheCrashEnergyIsSurvived) {
    Plane p = airborne(-1e-9, 0, -8);
    p.critical_crash_energy = 0.5 * p.mass() * 8 * 8;
    p.update_physics(0);
    EXPECT_FALSE(p.crashed);

    Plane q = airborne(-1e-9, 0, std::nextafter(-8.0, -9.0));
    q.critical_crash_energy = 0.5 * q.mass() * 8 * 8;
    q.update_physics(0);
    EXPECT_TRUE(q.crashed);
}

// Standing still, a single long frame falls hard enough into the ground.
TEST(FlightStep, LongFrameAtRestCanCrash) {
    struct Case {
        double dt;
        bool crashes;
    };
    const Case cases[] = {{0.017, false}, {0.5, false}, {0.631, false}, {0.632, true}, {1.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        Plane p = fresh_plane();
        p.update_physics(c.dt);
        EXPECT_EQ(p.crashed, c.crashes);
        EXPECT_EQ(p.altitude, 0);
    }
}

TEST(FlightStep, TailStrikeOnTheGroundAbove7Point5) {
    struct Case {
        const char* name;
        double pitch;
        bool crashes;
        double pitch_after;
    };
    const Case cases[] = {
        {"level", 0, false, 0},
        {"exactly the limit", 7.5, false, 7.5},
        {"just above the limit", just_above(7.5), true, 7.5},
        {"well above", 9, true, 7.5},
        {"nose down", -2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane p = fresh_plane();
        p.pitch = c.pitch;
        p.update_physics(FRAME);
        EXPECT_EQ(p.crashed, c.crashes);
        EXPECT_EQ(p.pitch, c.pitch_after);
    }
}

TEST(FlightStep, TouchdownPitchDecidesTailStrike) {
    struct Case {
        double pitch;
        bool crashes;
        double pitch_after;
    };
    const Case cases[] = {{7.5, false, 7.5}, {7.6, true, 7.5}, {3, false, 3}, {-2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        Plane p = airborne(0.01, 70, -2);
        p.pitch = c.pitch;
        p.update_physics(FRAME);
        EXPECT_EQ(p.altitude, 0);
        EXPECT_EQ(p.crashed, c.crashes);
        EXPECT_EQ(p.pitch, c.pitch_after);
    }
}

TEST(FlightStep, PitchIsFreeInTheAir) {
    Plane p = airborne(1000, 150, 0);
    p.pitch = 40;
    p.update_physics(FRAME);
    EXPECT_FALSE(p.crashed);
    EXPECT_EQ(p.pitch, 40);
    p.pitch = -20;
    p.update_physics(FRAME);
    EXPECT_EQ(p.pitch, -20);
}

// A step of zero length leaves the speeds exactly as given.
TEST(FlightStep, OverspeedAboveMaxSpeed) {
    const double max = fresh_plane().max_speed;
    struct Case {
        const char* name;
        double altitude;
        double horizontal_speed;
        double vertical_speed;
        bool crashes;
    };
    const Case cases[] = {
        {"exactly the limit", 5000, max, 0, false},
        {"exactly 313.076", 5000, 313.076, 0, false},
        {"just above", 5000, just_above(max), 0, true},
        {"diving at the limit", 5000, 0, -max, false},
        {"diving just above", 5000, 0, -just_above(max), true},
        {"both components", 5000, 300, 90, true},
        {"on the ground", 0, just_above(max), 0, true},
        {"on the ground at the limit", 0, max, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane p = airborne(c.altitude, c.horizontal_speed, c.vertical_speed);
        p.update_physics(0);
        EXPECT_EQ(p.crashed, c.crashes);
    }
}

// On a touchdown step the vertical speed is gone before the speed is tested.
TEST(FlightStep, OverspeedOnTouchdownCountsOnlyTheHorizontalSpeed) {
    Plane landing = airborne(1e-5, 313.07, -3);
    landing.update_physics(1e-4);
    EXPECT_EQ(landing.altitude, 0);
    EXPECT_FALSE(landing.crashed);

    Plane flying = airborne(1000, 313.07, -3);
    flying.update_physics(1e-4);
    EXPECT_TRUE(flying.crashed);
}

TEST(FlightStep, CrashFlagStaysSet) {
    Plane p = fresh_plane();
    p.pitch = 8;
    p.update_physics(FRAME);
    ASSERT_TRUE(p.crashed);
    p.pitch = 0;
    for (int i = 0; i < 10; ++i) p.update_physics(FRAME);
    EXPECT_TRUE(p.crashed);
}

TEST(FlightStep, FuelBurnsByThrustAndTime) {
    struct Case {
        double altitude;
        double thrust_level;
        double rate;  // kg/s
    };
    const Case cases[] = {{0, 1, 6.12}, {0, 0.5, 3.06}, {3000, 1, 4.6259}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        SCOPED_TRACE(c.thrust_level);
        Plane p = airborne(c.altitude, 200, 0);
        p.thrust_level = c.thrust_level;
        p.update_physics(0.5);
        EXPECT_NEAR((11608 - p.mass_fuel) / 0.5, c.rate, 5e-5);
    }
}

// The studio's choice: reverse thrust burns fuel by the size of the thrust,
// so it never adds fuel and an empty tank cuts it like forward thrust.
TEST(FlightStep, ReverseThrustBurnsFuelByItsMagnitude) {
    Plane p = fresh_plane();
    p.thrust_level = -1;
    p.update_physics(FRAME);
    EXPECT_NEAR(11608 - p.mass_fuel, 0.10404, 1e-9);
    EXPECT_EQ(p.thrust_level, -1);
    EXPECT_LT(p.horizontal_speed, 0);

    Plane empty = fresh_plane();
    empty.mass_fuel = 0;
    empty.thrust_level = -1;
    empty.update_physics(FRAME);
    EXPECT_EQ(empty.mass_fuel, 0);
    EXPECT_EQ(empty.thrust_level, 0);
    EXPECT_EQ(empty.horizontal_speed, 0);
}

// The last drop is burnt at the entry thrust, but the step already has no thrust.
TEST(FlightStep, StepThatRunsOutOfFuelHasNoThrust) {
    Plane p = fresh_plane();
    p.thrust_level = 1;
    p.mass_fuel = 0.2;

    p.update_physics(FRAME);
    EXPECT_NEAR(p.mass_fuel, 0.2 - 0.10404, 1e-12);
    EXPECT_EQ(p.thrust_level, 1);
    EXPECT_GT(p.horizontal_speed, 0);

    // At rest with no thrust nothing moves it, so stand it still again.
    p.horizontal_speed = 0;
    p.position = 0;
    p.update_physics(FRAME);
    EXPECT_EQ(p.mass_fuel, 0);
    EXPECT_EQ(p.thrust_level, 0);
    EXPECT_EQ(p.horizontal_speed, 0);
    EXPECT_EQ(p.position, 0);
}

TEST(FlightStep, BrakesDecelerateRollingForward) {
    Plane braking = fresh_plane();
    braking.horizontal_speed = 50;
    braking.brakes = true;
    Plane rolling = braking;
    rolling.brakes = false;
    braking.update_physics(FRAME);
    rolling.update_physics(FRAME);
    EXPECT_NEAR((rolling.horizontal_speed - braking.horizontal_speed) / FRAME, 3.7, 1e-9);
    // Friction and drag come on top of the brakes.
    EXPECT_LT((50 - rolling.horizontal_speed) / FRAME, 0.1962 + 0.2);
    EXPECT_GT((50 - rolling.horizontal_speed) / FRAME, 0.1962);
}

TEST(FlightStep, BrakesPushAgainstRollingBackwards) {
    Plane p = fresh_plane();
    p.horizontal_speed = -2;
    p.brakes = true;
    p.update_physics(FRAME);
    EXPECT_GT(p.horizontal_speed, -2 + 3.6 * FRAME);
    EXPECT_LT(p.horizontal_speed, -2 + 3.7 * FRAME);
}

TEST(FlightStep, BrakesDoNothingInTheAir) {
    Plane braking = airborne(100, 80, 0);
    braking.brakes = true;
    Plane free = airborne(100, 80, 0);
    braking.update_physics(FRAME);
    free.update_physics(FRAME);
    EXPECT_EQ(braking.horizontal_speed, free.horizontal_speed);
    EXPECT_EQ(braking.position, free.position);
}

// Held brakes overshoot zero and brake the other way in the next step. The
// wheels' friction acts only rolling forward, so a forward step brakes a
// little harder and the sign may stay for two steps, never for three.
TEST(FlightStep, HeldBrakesLeaveTheSpeedAlternatingAboutZero) {
    Plane p = fresh_plane();
    p.horizontal_speed = 0.5;
    p.brakes = true;
    while (p.horizontal_speed > 0) p.update_physics(FRAME);
    int same_sign_run = 1;
    int forward = 0;
    int backward = 0;
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        const double before = p.horizontal_speed;
        p.update_physics(FRAME);
        ASSERT_NE(p.horizontal_speed, 0);
        EXPECT_LT(std::abs(p.horizontal_speed), 0.07);
        same_sign_run = p.horizontal_speed * before > 0 ? same_sign_run + 1 : 1;
        EXPECT_LE(same_sign_run, 2);
        (p.horizontal_speed > 0 ? forward : backward) += 1;
    }
    EXPECT_GT(forward, 250);
    EXPECT_GT(backward, 250);
}

TEST(FlightStep, BrakesHoldNothingAtExactlyZero) {
    Plane p = fresh_plane();
    p.brakes = true;
    for (int i = 0; i < 10; ++i) p.update_physics(FRAME);
    EXPECT_EQ(p.horizontal_speed, 0);
    EXPECT_EQ(p.position, 0);
}

// The brakes are a deceleration, not a holding force: full thrust still wins.
TEST(FlightStep, FullThrustOvercomesTheBrakes) {
    Plane p = fresh_plane();
    p.thrust_level = 1;
    p.brakes = true;
    p.update_physics(FRAME);
    EXPECT_GT(p.horizontal_speed, 0);
    const double before = p.horizontal_speed;
    p.update_physics(FRAME);
    EXPECT_NEAR((p.horizontal_speed - before) / FRAME, 4.939 - 0.196 - 3.7, 0.01);
}

}  // namespace

namespace {

const std::optional<CrashCause>& fired(const Plane& p, CrashRule rule) {
    return p.last_step.crashes[static_cast<std::size_t>(rule)];
}

// The step keeps which rules wrecked the aircraft, with the value each tested and its limit.
TEST(FlightStep, NamesTheCrashRulesThatFired) {
    // Touchdown from 1 cm at -7 m/s, nose 8 degrees up (full tank): a hard
    // landing, by 0.5 m v^2 against 1323000 J, and a tail strike in one step.
    Plane hard = airborne(0.01, 100, -7);
    hard.pitch = 8;
    hard.update_physics(FRAME);
    ASSERT_TRUE(hard.crashed);
    ASSERT_TRUE(hard.last_step.contact_vertical_speed);
    const double v = *hard.last_step.contact_vertical_speed;
    EXPECT_LT(v, -6.1998);
    ASSERT_TRUE(fired(hard, CrashRule::hard_landing));
    EXPECT_DOUBLE_EQ(fired(hard, CrashRule::hard_landing)->value, 0.5 * hard.mass() * v * v);
    EXPECT_EQ(fired(hard, CrashRule::hard_landing)->limit, 1323000);
    EXPECT_NEAR(crash_sink_rate(hard), 6.1998, 1e-4);
    ASSERT_TRUE(fired(hard, CrashRule::tail_strike));
    EXPECT_EQ(fired(hard, CrashRule::tail_strike)->value, 8);
    EXPECT_EQ(fired(hard, CrashRule::tail_strike)->limit, 7.5);
    EXPECT_EQ(hard.last_step.tested_pitch, 8);
    EXPECT_EQ(hard.pitch, 7.5);  // the ceiling on the ground comes after the test
    EXPECT_FALSE(fired(hard, CrashRule::overspeed));

    Plane fast = airborne(1000, 320, 0);
    fast.update_physics(FRAME);
    ASSERT_TRUE(fired(fast, CrashRule::overspeed));
    EXPECT_DOUBLE_EQ(fired(fast, CrashRule::overspeed)->value, fast.collinear_speed());
    EXPECT_DOUBLE_EQ(fired(fast, CrashRule::overspeed)->limit, 0.92 * 340.3);
    EXPECT_FALSE(fast.last_step.contact_vertical_speed);
    EXPECT_FALSE(fired(fast, CrashRule::hard_landing));
    EXPECT_FALSE(fired(fast, CrashRule::tail_strike));

    // A gentle step names nothing, and a crash is not carried into the next step's causes.
    Plane gentle = fresh_plane();
    gentle.update_physics(FRAME);
    for (const auto& cause : gentle.last_step.crashes) EXPECT_FALSE(cause);
    hard.update_physics(FRAME);
    EXPECT_TRUE(hard.crashed);
    EXPECT_FALSE(fired(hard, CrashRule::tail_strike));  // the pitch now sits at the limit
}

}  // namespace
