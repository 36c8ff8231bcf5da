// The mission: the target altitude, the three objectives and their latching,
// and the end checks after the flight step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include "flight/plane.h"
#include "world/objectives.h"
#include "world/random.h"

namespace {

// Checks the mission rules as pure functions of an aircraft's state, without running a flight
// step. Each scenario builds an aircraft from position, altitude and horizontal speed, the three
// fields these rules are tried against, and leaves the rest as created. The target altitude is
// tested first, then the objectives that carry it, then the end of the game. Objectives hold
// state, so cases that must not influence each other start from a new set, while the latching test
// deliberately keeps one set through several calls.
Plane plane_at(double position, double altitude, double horizontal_speed) {
    Plane p(960);
    p.position = position;
    p.altitude = altitude;
    p.horizontal_speed = horizontal_speed;
    return p;
}

TEST(TargetAltitude, RoundsToAHundredHalfToEven) {
    struct Case {
        int drawn;
        int target;
    };
    // Halves pick the even hundred, not the higher one: 1050 is 10.5 hundreds and goes down to
    // 1000, while 1150 is 11.5 and goes up to 1200.
    const Case cases[] = {
        {1000, 1000}, {1049, 1000}, {1050, 1000}, {1051, 1100}, {1150, 1200}, {1250, 1200},
        {1349, 1300}, {1350, 1400}, {2850, 2800}, {2950, 3000}, {2951, 3000}, {3000, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawn);
        EXPECT_EQ(round_to_hundred(c.drawn), c.target);
    }
}

TEST(TargetAltitude, EveryDrawIsAHundredFrom1000To3000) {
    for (int drawn = MIN_TARGET_ALTITUDE; drawn <= MAX_TARGET_ALTITUDE; ++drawn) {
        const int target = round_to_hundred(drawn);
        ASSERT_EQ(target % 100, 0) << drawn;
        ASSERT_GE(target, 1000) << drawn;
        ASSERT_LE(target, 3000) << drawn;
        // The error reaches 50 only on an exact half, such as 1050 to 1000, so a larger gap would
        // mean that the wrong neighbour was chosen.
        ASSERT_LE(std::abs(target - drawn), 50) << drawn;
    }
}

// Drawn from the random source, every one of the 21 targets turns up, and nothing else.
TEST(TargetAltitude, DrawnTargetsCoverAllTwentyOneValues) {
    std::set<int> targets;
    // The two end targets are the rarest, since rounding gives them about half as many draws: 1000
    // comes from 1000 to 1050, 51 numbers, but 1200 from 1150 to 1250, 101 numbers. The seed count
    // has to be large enough to hit them too.
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        Random random(seed);
        targets.insert(setup_objectives(random).target_altitude);
    }
    std::set<int> expected;
    for (int t = 1000; t <= 3000; t += 100) expected.insert(t);
    EXPECT_EQ(targets, expected);
}

TEST(Objectives, TextsInDisplayOrder) {
    const Objectives o = make_objectives(2300);
    EXPECT_EQ(o.objectives[0], "Takeoff from the airport");
    EXPECT_EQ(o.objectives[1], "Reach an altitude of 2300 m");
    EXPECT_EQ(o.objectives[2], "Land on an airport");
    EXPECT_EQ(o.target_altitude, 2300);
}

TEST(Objectives, EachTestOnItsOwn) {
    struct Case {
        const char* name;
        int n;
        Plane plane;
        bool met;
    };
    // The limits differ in kind: 40 m must be exceeded, the target counts when just reached, and
    // the landing speed must stay under 5 m/s in either direction. Landing ignores the altitude,
    // excludes the first runway and takes a negative position by its distance from the start.
    const Case cases[] = {
        {"standing at the start", 0, plane_at(0, 0, 0), false},
        {"exactly 40 m", 0, plane_at(2000, 40, 90), false},
        {"above 40 m", 0, plane_at(2000, 40.001, 90), true},
        {"just below the target", 1, plane_at(5000, 1499.99, 150), false},
        {"exactly the target", 1, plane_at(5000, 1500, 150), true},
        {"stopped on the first runway", 2, plane_at(1000, 0, 0), false},
        {"stopped on the second runway", 2, plane_at(9000, 0, 0), true},
        {"slow on the second runway", 2, plane_at(9000, 0, 4.99), true},
        {"exactly 5 m/s", 2, plane_at(9000, 0, 5), false},
        {"slow backwards", 2, plane_at(9000, 0, -4.99), true},
        {"5 m/s backwards", 2, plane_at(9000, 0, -5), false},
        {"slow over the runway at height", 2, plane_at(11500, 800, 1), true},
        {"slow between airports", 2, plane_at(20000, 0, 0), false},
        {"slow on the last runway", 2, plane_at(123500, 0, 0), true},
        {"mirrored behind the start onto the second", 2, plane_at(-9000, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each row, because a met objective would stay met and hide a later failure.
        // The target of 1500 belongs to the rows at 1499.99 and 1500.
        Objectives o = make_objectives(1500);
        EXPECT_EQ(check_objective(o, c.n, c.plane), c.met);
        EXPECT_EQ(o.met[static_cast<std::size_t>(c.n)], c.met);
    }
}

// A met objective stays met whatever the aircraft does next.
TEST(Objectives, MetObjectivesLatch) {
    Objectives o = make_objectives(1000);
    const Plane high = plane_at(5000, 1200, 150);
    const Plane low = plane_at(5000, 900, 150);
    EXPECT_FALSE(check_objective(o, 1, low));
    EXPECT_TRUE(check_objective(o, 1, high));
    EXPECT_TRUE(check_objective(o, 1, low));
    // Latching also reaches the condition itself: it now accepts 900 m, below its target of 1000.
    EXPECT_TRUE(o.conditions[1](low));
    EXPECT_TRUE(o.met[1]);
    // The others are untouched.
    EXPECT_FALSE(o.met[0]);
    EXPECT_FALSE(o.met[2]);
    EXPECT_TRUE(o.conditions[0](high));
    // Calling a condition directly does not latch it; only check_objective does, so the true
    // answer for the high aircraft leaves this one false.
    EXPECT_FALSE(o.conditions[0](plane_at(0, 0, 0)));

    const Plane stopped = plane_at(9000, 0, 0);
    EXPECT_TRUE(check_objective(o, 2, stopped));
    EXPECT_TRUE(check_objective(o, 2, plane_at(9000, 0, 80)));
}

// A crash first; only then, on the ground outside every runway.
TEST(EndCheck, CrashWinsOverOutsideRunway) {
    struct Case {
        const char* name;
        Plane plane;
        bool crashed;
        GameEnd end;
    };
    // The runway end at 3500 still belongs to the runway, and rolling backwards is measured by
    // distance, so -3400 is inside and -3600 outside. Any height above zero, even 0.001 m, lifts
    // the runway rule.
    const Case cases[] = {
        {"standing at the start", plane_at(0, 0, 0), false, GameEnd::none},
        {"at the first runway's end", plane_at(3500, 0, 60), false, GameEnd::none},
        {"just past the first runway", plane_at(3500.5, 0, 60), false, GameEnd::outside_runway},
        {"flying between airports", plane_at(5000, 0.001, 60), false, GameEnd::none},
        {"rolling backwards on the runway", plane_at(-3400, 0, -10), false, GameEnd::none},
        {"rolling backwards past it", plane_at(-3600, 0, -10), false, GameEnd::outside_runway},
        {"crashed on a runway", plane_at(1000, 0, 0), true, GameEnd::crashed},
        {"crashed outside every runway", plane_at(5000, 0, 60), true, GameEnd::crashed},
        {"crashed in the air", plane_at(5000, 2000, 320), true, GameEnd::crashed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane p = c.plane;
        p.crashed = c.crashed;
        EXPECT_EQ(end_check(p), c.end);
    }
}

}  // namespace
