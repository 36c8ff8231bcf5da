// The pilot's keys: fixed steps per frame, tested against their limits
// before each step and never snapped to them.
#include <gtest/gtest.h>

#include <vector>

#include "flight/controls.h"
#include "flight/plane.h"

namespace {

struct Cockpit {
    Plane plane{960};
    long frame = 0;
    long last_frame = 0;

    // Holds the keys for one frame.
    void hold(const HeldKeys& keys) {
        ++frame;
        apply_controls(plane, keys, frame, last_frame);
    }

    // Holds the keys until the value stops changing; the number of frames that changed it.
    int hold_until_still(const HeldKeys& keys, const double& value) {
        int changed = 0;
        for (int i = 0; i < 100000; ++i) {
            const double before = value;
            hold(keys);
            if (value == before) return changed;
            ++changed;
        }
        return -1;
    }
};

Cockpit in_the_air() {
    Cockpit c;
    c.plane.altitude = 1000;
    return c;
}

TEST(Controls, UpReaches1Point002In167Frames) {
    Cockpit c;
    EXPECT_EQ(c.hold_until_still({.up = true}, c.plane.thrust_level), 167);
    EXPECT_NEAR(c.plane.thrust_level, 1.002, 1e-12);
}

TEST(Controls, DownOnTheGroundIntoReverseIn250Frames) {
    Cockpit c;
    c.hold_until_still({.up = true}, c.plane.thrust_level);
    EXPECT_EQ(c.hold_until_still({.down = true}, c.plane.thrust_level), 250);
    EXPECT_NEAR(c.plane.thrust_level, -1.002, 1e-12);
}

TEST(Controls, DownInTheAirStopsAtIdle) {
    Cockpit c = in_the_air();
    c.hold_until_still({.up = true}, c.plane.thrust_level);
    EXPECT_EQ(c.hold_until_still({.down = true}, c.plane.thrust_level), 167);
    EXPECT_NEAR(c.plane.thrust_level, 0, 1e-12);
    EXPECT_LE(c.plane.thrust_level, 0);
}

TEST(Controls, FlapsOutIn626FramesAndInIn627) {
    Cockpit c;
    EXPECT_EQ(c.hold_until_still({.q = true}, c.plane.flap_deflection), 626);
    EXPECT_NEAR(c.plane.flap_deflection, 50.08, 1e-9);
    // The value before the last step is a rounding remainder just above 0.
    EXPECT_EQ(c.hold_until_still({.a = true}, c.plane.flap_deflection), 627);
    EXPECT_NEAR(c.plane.flap_deflection, -0.08, 1e-9);
    // Past a limit further presses change nothing until the other key.
    c.hold({.a = true});
    EXPECT_NEAR(c.plane.flap_deflection, -0.08, 1e-9);
    c.hold({.q = true});
    EXPECT_NEAR(c.plane.flap_deflection, 0, 1e-9);
}

// One frame of keys from a given setting, on the ground or in the air.
TEST(Controls, OneFrameOfKeys) {
    struct Case {
        const char* name;
        bool on_ground;
        double thrust_before;
        HeldKeys keys;
        double thrust_after;
    };
    const Case cases[] = {
        {"up", true, 0.5, {.up = true}, 0.506},
        {"up at the limit", false, 1.002, {.up = true}, 1.002},
        {"down in the air", false, 0.5, {.down = true}, 0.494},
        {"down on the ground while positive", true, 0.5, {.down = true}, 0.488},
        {"down in the air past idle", false, 0.003, {.down = true}, -0.003},
        {"down in the air below idle", false, -0.003, {.down = true}, -0.003},
        {"down on the ground past idle", true, 0.003, {.down = true}, -0.009},
        {"down on the ground in reverse", true, -0.5, {.down = true}, -0.506},
        {"down on the ground at the reverse limit", true, -1.002, {.down = true}, -1.002},
        {"reverse kept in the air", false, -0.5, {.down = true}, -0.5},
        {"up from reverse in the air", false, -0.5, {.up = true}, -0.494},
        {"up and down in the air", false, 0.5, {.up = true, .down = true}, 0.5},
        {"up and down on the ground", true, 0.5, {.up = true, .down = true}, 0.494},
        {"up and down deep in reverse", true, -0.5, {.up = true, .down = true}, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cockpit k = c.on_ground ? Cockpit{} : in_the_air();
        k.plane.thrust_level = c.thrust_before;
        k.hold(c.keys);
        EXPECT_NEAR(k.plane.thrust_level, c.thrust_after, 1e-12);
    }
}

TEST(Controls, PitchStepsWithoutLimit) {
    struct Case {
        HeldKeys keys;
        double pitch_after;
    };
    const Case cases[] = {
        {{.left = true}, 0.04},
        {{.right = true}, -0.04},
        {{.right = true, .left = true}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        Cockpit k;
        k.hold(c.keys);
        EXPECT_NEAR(k.plane.pitch, c.pitch_after, 1e-15);
    }
    Cockpit k;
    for (int i = 0; i < 3000; ++i) k.hold({.left = true});
    EXPECT_NEAR(k.plane.pitch, 120, 1e-9);
}

// Holding Left at standstill passes the tail-strike pitch in frame 188.
TEST(Controls, LeftPassesTheTailStrikePitchInFrame188) {
    Cockpit k;
    while (k.plane.pitch <= k.plane.tail_strike_pitch) k.hold({.left = true});
    EXPECT_EQ(k.frame, 188);
}

TEST(Controls, FlapsQAndATogetherCancel) {
    Cockpit k;
    k.plane.flap_deflection = 20;
    k.hold({.q = true, .a = true});
    EXPECT_NEAR(k.plane.flap_deflection, 20, 1e-12);
}

TEST(Controls, SpoilersAndBrakesOnlyWhileHeld) {
    Cockpit k;
    k.hold({.s = true, .d = true});
    EXPECT_TRUE(k.plane.spoilers);
    EXPECT_TRUE(k.plane.brakes);
    k.hold({.s = true});
    EXPECT_TRUE(k.plane.spoilers);
    EXPECT_FALSE(k.plane.brakes);
    k.hold({});
    EXPECT_FALSE(k.plane.spoilers);
    EXPECT_FALSE(k.plane.brakes);
}

// W held from the first frame: the first action is in frame 16, and then
// one every 16 frames.
TEST(Controls, GearActsEvery16FramesFromFrame16) {
    Cockpit air = in_the_air();
    std::vector<long> changes;
    bool gear = air.plane.gear_down;
    for (int i = 0; i < 80; ++i) {
        air.hold({.w = true});
        if (air.plane.gear_down != gear) changes.push_back(air.frame);
        gear = air.plane.gear_down;
    }
    EXPECT_EQ(changes, (std::vector<long>{16, 32, 48, 64, 80}));
    EXPECT_EQ(air.last_frame, 80);
}

TEST(Controls, GearCannotBeRetractedOnTheGround) {
    Cockpit ground;
    for (int i = 0; i < 15; ++i) ground.hold({.w = true});
    EXPECT_EQ(ground.last_frame, 0);
    ground.hold({.w = true});
    EXPECT_EQ(ground.last_frame, 16);
    EXPECT_TRUE(ground.plane.gear_down);
    for (int i = 0; i < 16; ++i) ground.hold({.w = true});
    EXPECT_EQ(ground.last_frame, 32);
    EXPECT_TRUE(ground.plane.gear_down);

    // Landed with the gear up: W extends it.
    ground.plane.gear_down = false;
    for (int i = 0; i < 16; ++i) ground.hold({.w = true});
    EXPECT_TRUE(ground.plane.gear_down);
}

// The gear key's spacing counts from the last action, not from the last press.
TEST(Controls, GearSpacingCountsFromTheLastAction) {
    Cockpit air = in_the_air();
    for (int i = 0; i < 16; ++i) air.hold({.w = true});
    ASSERT_FALSE(air.plane.gear_down);
    for (int i = 0; i < 5; ++i) air.hold({});
    for (int i = 0; i < 10; ++i) air.hold({.w = true});  // frames 22 to 31
    EXPECT_FALSE(air.plane.gear_down);
    air.hold({.w = true});  // frame 32
    EXPECT_TRUE(air.plane.gear_down);
}

}  // namespace
