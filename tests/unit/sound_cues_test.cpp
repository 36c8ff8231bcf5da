// What the sound hears of each frame, from the aircraft record alone.
#include <gtest/gtest.h>

#include "flight/plane.h"
#include "game/sound_cues.h"
#include "hud/assist.h"

namespace {

constexpr double DT = 0.017;

TEST(SoundCues, EnginesFollowTheThrustAndStopWithTheFuel) {
    SoundCues cues;
    Plane p(960);
    EXPECT_FLOAT_EQ(hear_frame(cues, p, DT).spool, IDLE_SPOOL);
    p.thrust_level = 1.002;
    EXPECT_FLOAT_EQ(hear_frame(cues, p, DT).spool, 1.0f);
    p.thrust_level = -0.5;
    const SoundFrame reverse = hear_frame(cues, p, DT);
    EXPECT_FLOAT_EQ(reverse.reverse, 0.5f);
    EXPECT_GT(reverse.spool, IDLE_SPOOL);
    p.mass_fuel = 0;
    EXPECT_EQ(hear_frame(cues, p, DT).spool, 0.0f);
}

TEST(SoundCues, AirflowGrowsWithSpeedAndWithSpoilersGearAndFlaps) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 1000;
    p.gear_down = false;
    p.horizontal_speed = 100;
    const float slow = hear_frame(cues, p, DT).airflow;
    p.horizontal_speed = 200;
    const float fast = hear_frame(cues, p, DT).airflow;
    EXPECT_GT(fast, slow);
    float last = fast;
    for (auto change : {+[](Plane& q) { q.spoilers = true; }, +[](Plane& q) { q.gear_down = true; },
                        +[](Plane& q) { q.flap_deflection = 30; }}) {
        change(p);
        const float now = hear_frame(cues, p, DT).airflow;
        EXPECT_GT(now, last);
        last = now;
    }
}

TEST(SoundCues, ATouchdownOnlyWhenComingDownFromTheAir) {
    SoundCues cues;
    Plane p(960);
    // Rolling on the ground: each step puts the wheels back on it, no touchdown.
    p.horizontal_speed = 50;
    p.last_step.contact_vertical_speed = -0.17;
    EXPECT_EQ(hear_frame(cues, p, DT).touchdown, 0.0f);
    p.altitude = 3;
    p.last_step.contact_vertical_speed.reset();
    EXPECT_EQ(hear_frame(cues, p, DT).touchdown, 0.0f);
    p.altitude = 0;
    p.last_step.contact_vertical_speed = -2 * FIRM_TOUCHDOWN_SINK;
    const SoundFrame touchdown = hear_frame(cues, p, DT);
    EXPECT_FLOAT_EQ(touchdown.touchdown, 2.0f);
    EXPECT_GT(touchdown.rumble, 0.0f);
    EXPECT_EQ(touchdown.rough, 0.0f);  // on the first runway
    p.position = -5000;
    EXPECT_EQ(hear_frame(cues, p, DT).rough, 1.0f);
}

TEST(SoundCues, TheGearMotorRunsThenTheGearLocksOnce) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 500;
    hear_frame(cues, p, DT);
    p.gear_down = false;
    int motor_frames = 0;
    int clunks = 0;
    for (int n = 0; n < 600; ++n) {
        const SoundFrame f = hear_frame(cues, p, DT);
        motor_frames += f.gear_motor;
        clunks += f.clunk > 0;
        if (f.clunk > 0) {
            EXPECT_FALSE(f.gear_motor);
        }
    }
    EXPECT_NEAR(motor_frames * DT, GEAR_TRAVEL_S, 2 * DT);
    EXPECT_EQ(clunks, 1);
}

TEST(SoundCues, FlapMotorWhileTheFlapsMoveAndBrakesSquealAtSpeed) {
    SoundCues cues;
    Plane p(960);
    EXPECT_FALSE(hear_frame(cues, p, DT).flap_motor);
    p.flap_deflection = 0.08;
    EXPECT_TRUE(hear_frame(cues, p, DT).flap_motor);
    EXPECT_FALSE(hear_frame(cues, p, DT).flap_motor);
    p.brakes = true;
    p.horizontal_speed = 1;
    EXPECT_EQ(hear_frame(cues, p, DT).squeal, 0.0f);
    p.horizontal_speed = 60;
    EXPECT_EQ(hear_frame(cues, p, DT).squeal, 1.0f);
}

TEST(SoundCues, WarningsAreTheAssistPanels) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 50;
    p.horizontal_speed = 100;
    for (double aoa : {0.0, 12.0, 13.5, 16.0, 25.0}) {
        p.angle_of_attack = aoa;
        EXPECT_EQ(hear_frame(cues, p, DT).stall, stall_warning(p) != Warning::none) << aoa;
    }
    p.angle_of_attack = 0;
    for (double sink : {1.0, 5.0, 7.0}) {
        p.vertical_speed = -sink;
        EXPECT_EQ(hear_frame(cues, p, DT).sink_rate, sink_warning(p) != Warning::none) << sink;
    }
    p.vertical_speed = 0;
    for (double speed : {200.0, 285.0}) {
        p.horizontal_speed = speed;
        EXPECT_EQ(hear_frame(cues, p, DT).overspeed, speed_warning(p) != Warning::none) << speed;
    }
    EXPECT_TRUE(hear_frame(cues, p, DT).overspeed);
}

TEST(SoundCues, TheEnds) {
    SoundCues cues;
    Plane p(960);
    hear_frame(cues, p, DT);
    const SoundFrame crash = hear_end(cues, GameEnd::crashed);
    EXPECT_TRUE(crash.crash && crash.ended && !crash.chime);
    const SoundFrame success = hear_end(cues, GameEnd::success);
    EXPECT_TRUE(success.chime && success.ended);
}

}  // namespace
