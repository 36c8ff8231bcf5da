// What the sound hears of each frame, from the aircraft and the step's touchdown.
#include <gtest/gtest.h>

#include <tuple>

#include "flight/plane.h"
#include "aids/sink_envelope.h"
#include "aids/sound_cues.h"

namespace {

// Feeds hear_frame a hand-set aircraft frame by frame and checks the SoundFrame it returns, then
// does the same for the ends of a game with hear_end. Each test keeps one SoundCues through its
// calls, since some sounds, such as the flap and gear motors, come from the change since the frame
// before. The order of calls in a test therefore matters. Steady sounds follow the aircraft's
// present state, and the touchdown is passed in separately, as nullopt in a frame without one.
constexpr double DT = 0.017;

TEST(SoundCues, EnginesFollowTheThrustAndStopWithTheFuel) {
    SoundCues cues;
    Plane p(960);
    EXPECT_FLOAT_EQ(hear_frame(cues, p, std::nullopt, DT).spool, IDLE_SPOOL);
    // The spool stops at full: a thrust level of 1.002 is still heard as 1.0, a difference too
    // large for EXPECT_FLOAT_EQ to let through.
    p.thrust_level = 1.002;
    EXPECT_FLOAT_EQ(hear_frame(cues, p, std::nullopt, DT).spool, 1.0f);
    // Negative thrust is reverse: its size goes to the reverse sound, -0.5 as 0.5, and the engines
    // still spool up above idle for it.
    p.thrust_level = -0.5;
    const SoundFrame reverse = hear_frame(cues, p, std::nullopt, DT);
    EXPECT_FLOAT_EQ(reverse.reverse, 0.5f);
    EXPECT_GT(reverse.spool, IDLE_SPOOL);
    // The thrust level is still -0.5 here, so dry tanks silence the engines whatever the lever
    // asks.
    p.mass_fuel = 0;
    EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).spool, 0.0f);
}

TEST(SoundCues, AirflowGrowsWithSpeedAndWithSpoilersGearAndFlaps) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 1000;
    // Gear up to begin with, so that lowering it in the loop is a change that can add noise.
    p.gear_down = false;
    p.horizontal_speed = 100;
    const float slow = hear_frame(cues, p, std::nullopt, DT).airflow;
    p.horizontal_speed = 200;
    const float fast = hear_frame(cues, p, std::nullopt, DT).airflow;
    EXPECT_GT(fast, slow);
    float last = fast;
    // The changes pile up on the same aircraft, so each must be louder than all those before it.
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type.
    for (auto change : {+[](Plane& q) { q.spoilers = true; }, +[](Plane& q) { q.gear_down = true; },
                        +[](Plane& q) { q.flap_deflection = 30; }}) {
        change(p);
        const float now = hear_frame(cues, p, std::nullopt, DT).airflow;
        EXPECT_GT(now, last);
        last = now;
    }
}

TEST(SoundCues, ATouchdownThumpsAsHardAsItSank) {
    SoundCues cues;
    Plane p(960);
    p.horizontal_speed = 50;
    // Rolling: no touchdown, no thump.
    EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).touchdown, 0.0f);
    // Twice the firm sink rate is twice the firm strength.
    const Touchdown down{0, 1, -2 * FIRM_TOUCHDOWN_SINK, 3, 50};
    // The sink is the touchdown's negative vertical speed over the firm one, so -2 times firm
    // gives 2.0: the strength isn't capped at 1.
    const SoundFrame touchdown = hear_frame(cues, p, down, DT);
    EXPECT_FLOAT_EQ(touchdown.touchdown, 2.0f);
    EXPECT_GT(touchdown.rumble, 0.0f);
    EXPECT_EQ(touchdown.rough, 0.0f);  // on the first runway
    // Off the runway the same roll turns fully rough, with no new touchdown needed.
    p.position = -5000;
    EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).rough, 1.0f);
}

TEST(SoundCues, TheGearMotorRunsThenTheGearLocksOnce) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 500;
    // Heard once with the gear still down, so that raising it next is a change for the cues to
    // notice.
    hear_frame(cues, p, std::nullopt, DT);
    p.gear_down = false;
    int motor_frames = 0;
    int clunks = 0;
    // 600 frames of 0.017 s are 10.2 s, which must outlast the gear's travel or the clunk would
    // never come. A longer GEAR_TRAVEL_S needs more frames.
    for (int n = 0; n < 600; ++n) {
        const SoundFrame f = hear_frame(cues, p, std::nullopt, DT);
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
    EXPECT_FALSE(hear_frame(cues, p, std::nullopt, DT).flap_motor);
    // The motor is heard only in the frame where the deflection differs from the last one: the
    // second call, with the flaps still at 0.08, is silent.
    p.flap_deflection = 0.08;
    EXPECT_TRUE(hear_frame(cues, p, std::nullopt, DT).flap_motor);
    EXPECT_FALSE(hear_frame(cues, p, std::nullopt, DT).flap_motor);
    p.brakes = true;
    p.horizontal_speed = 1;
    EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).squeal, 0.0f);
    p.horizontal_speed = 60;
    EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).squeal, 1.0f);
}

// The warnings sound at the assist's thresholds: 2 degrees short of the
// 15-degree stall, the sink rate's envelope (a sink rate the gear survives
// never sounds; one the flare can no longer take below the limit does), and
// nine tenths of the maximum speed.
TEST(SoundCues, WarningsAtTheirThresholds) {
    SoundCues cues;
    Plane p(960);
    p.altitude = 50;
    p.angle_of_attack = 0;
    p.flap_deflection = 0;
    p.horizontal_speed = 100;
    p.horizontal_speed = 100;
    // The threshold is 13 degrees either way, so -13.5 warns too. Spelling out the first pair
    // gives the list its type, and the other braces convert to it.
    for (const auto& [aoa, warned] : {std::pair{0.0, false}, {12.9, false}, {13.1, true}, {16.0, true}, {-13.5, true}}) {
        p.angle_of_attack = aoa;
        EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).stall, warned) << aoa;
    }
    // Flying as on approach, the lift about carrying the weight.
    p.angle_of_attack = 6;
    p.flap_deflection = 30;
    p.horizontal_speed = 118;
    // At 6 m/s even 1 m of height is quiet, as the gear survives that. At 7 m/s the height
    // decides: 1 m is too little to flare in, 150 m is plenty.
    for (const auto& [altitude, sink, warned] :
         {std::tuple{50.0, 1.0, false}, {50.0, 6.0, false}, {1.0, 6.0, false}, {1.0, 7.0, true}, {150.0, 7.0, false}}) {
        p.altitude = altitude;
        p.vertical_speed = -sink;
        EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).sink_rate, warned) << altitude << " m, " << sink << " m/s";
        // Keeps the table honest against the envelope itself: near and past both sound the same
        // warning.
        EXPECT_EQ(warned, sink_warning(p, DT) != Warning::none);
    }
    p.altitude = 50;
    p.vertical_speed = 0;
    for (const auto& [share, warned] : {std::pair{0.85, false}, {0.91, true}, {1.05, true}}) {
        p.horizontal_speed = share * p.max_speed;
        EXPECT_EQ(hear_frame(cues, p, std::nullopt, DT).overspeed, warned) << share;
    }
}

TEST(SoundCues, TheEnds) {
    SoundCues cues;
    Plane p(960);
    hear_frame(cues, p, std::nullopt, DT);
    const SoundFrame crash = hear_end(cues, GameEnd::crashed);
    EXPECT_TRUE(crash.crash && crash.ended && !crash.chime);
    // The same cues hear a second end, so a crash heard before must not hold back the chime.
    const SoundFrame success = hear_end(cues, GameEnd::success);
    EXPECT_TRUE(success.chime && success.ended);
}

}  // namespace
