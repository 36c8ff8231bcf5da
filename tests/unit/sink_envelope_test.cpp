// The sink rate's warning envelope: worked out from the flight model, it
// agrees with the flights themselves. A warning never comes on the examples'
// good landings, comes well before the gear breaks, and means what it says:
// red, even a full flare begun now meets the ground too fast; none, a flare
// begun a moment from now still saves the gear.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "aids/sink_envelope.h"
#include "example_flights.h"
#include "flight/controls.h"
#include "flight/limits.h"
#include "flight/plane.h"

namespace {

constexpr double FRAME_SECONDS = 0.017;

// An approach as the challenges fly it: flaps 30, gear down, 118 m/s.
Plane approach(double sink, double altitude) {
    Plane p(960);
    p.flap_deflection = 30;
    p.horizontal_speed = 118;
    p.vertical_speed = -sink;
    p.altitude = altitude;
    p.angle_of_attack = 6;
    p.pitch = 0;
    // Thrust for the drag: the speed holds.
    p.thrust_level = p.drag() / (p.engines * p.engine_thrust * p.air_rarefaction_factor());
    return p;
}

// A degree more of angle of attack lifts by the lift curve's slope: its
// peak, at flaps 30, over the 15 degrees that reach it (the flight model's
// lift coefficient), at the air's density and the speed squared.
TEST(SinkEnvelope, LiftPerDegreeIsTheLiftCurvesSlope) {
    const Plane p = approach(6, 50);
    const double d = 30;
    const double peak = 0.317 * (3.702 + 0.159 * d - 0.00317 * d * d + 2.15e-05 * d * d * d) - 0.2;
    const double slope = peak / 15;
    const double expected = 0.5 * p.air_density() * 118 * 118 * p.wings_surface * slope / p.mass();
    EXPECT_NEAR(lift_per_degree(p), expected, 0.03 * expected);
}

// With the nose coming up at q degrees a second, the sink rate taken away,
// u, follows du/dt = a0 + K (q t - (180/pi) u / V): the vertical
// acceleration a0 of now goes on, and the path turns as the sink falls and
// gives back angle of attack. Its solution, with c = 180 K / (pi V) and
// A = q V pi/180: u(t) = A (t - (1 - e^(-ct)) / c) + a0 (1 - e^(-ct)) / c,
// and the height used is the integral of the sink rate less u.
TEST(SinkEnvelope, FlareHeightFollowsTheFlareOfTheFlightModel) {
    for (const double sink : {7.0, 9.0, 12.0}) {
        const Plane p = approach(sink, 100);
        const double K = lift_per_degree(p);
        const double q = PITCH_STEP / FRAME_SECONDS;
        const double V = p.horizontal_speed;
        const double c = 180 * K / (std::numbers::pi * V);
        const double A = q * V * std::numbers::pi / 180;
        const double a0 = p.vertical_force() / p.mass();
        const auto taken = [&](double t) {
            return A * (t - (1 - std::exp(-c * t)) / c) + a0 * (1 - std::exp(-c * t)) / c;
        };
        const double to = crash_sink_rate(p);
        double low = 0, high = 10;
        for (int n = 0; n < 60; ++n) ((taken((low + high) / 2) < sink - to) ? low : high) = (low + high) / 2;
        const double t = low;
        const double height = sink * t - A * (t * t / 2 - t / c + (1 - std::exp(-c * t)) / (c * c)) -
                              a0 / c * (t - (1 - std::exp(-c * t)) / c);
        SCOPED_TRACE(sink);
        // The nose stays under the tail-strike pitch in these flares.
        ASSERT_LT(q * t, p.tail_strike_pitch);
        EXPECT_NEAR(flare_height(p, FRAME_SECONDS, to), height, 0.02 * height + 0.1);
    }
    // Already slow enough: no height needed; at no speed no flare.
    EXPECT_EQ(flare_height(approach(5, 100), FRAME_SECONDS, 6), 0);
    Plane still = approach(9, 100);
    still.horizontal_speed = 0;
    EXPECT_TRUE(std::isinf(flare_height(still, FRAME_SECONDS, 6)));
}

TEST(SinkEnvelope, WarningsByHeight) {
    const Plane p = approach(9, 100);
    const double needed = flare_height(p, FRAME_SECONDS, crash_sink_rate(p));
    struct Case {
        double altitude, sink;
        Warning warning;
    };
    const Case cases[] = {
        {5, 6.0, Warning::none},  // the gear survives it: a touchdown may come
        {200, 9, Warning::none},
        {needed + 9 * FLARE_REACTION + 0.5, 9, Warning::none},
        {needed + 9 * FLARE_REACTION - 0.5, 9, Warning::near},
        {needed + 0.5, 9, Warning::near},
        {needed - 0.5, 9, Warning::past},
    };
    for (const Case& c : cases) {
        Plane at = approach(c.sink, c.altitude);
        EXPECT_EQ(sink_warning(at, FRAME_SECONDS), c.warning) << c.altitude << " m, " << c.sink << " m/s";
    }
}

// Flies the aircraft on with the nose held (no keys) for `wait` seconds,
// then with Left held until just under the tail-strike pitch; the sink rate
// the wheels meet the ground at.
double touchdown_sink(Plane p, double wait) {
    long frame = 0, gear = -100;
    for (double t = 0; p.altitude > 0; t += FRAME_SECONDS) {
        HeldKeys keys{};
        keys.left = t >= wait && p.pitch + PITCH_STEP < p.tail_strike_pitch;
        apply_controls(p, keys, ++frame, gear);
        p.update_physics(FRAME_SECONDS);
        if (p.last_step.contact_vertical_speed) return -*p.last_step.contact_vertical_speed;
    }
    return 0;
}

// Along the hard landing: where the warning is red, a full flare begun at
// once still breaks the gear; while it is off, one begun after the moment to
// react saves it (each a few frames inside its side of the line, which the
// envelope draws to within a few hundredths of a m/s). And it comes on more
// than 3 s before the touchdown.
TEST(SinkEnvelope, MeansWhatItSaysOnTheHardLanding) {
    constexpr std::size_t INSIDE = 5;  // frames
    std::vector<Plane> past, quiet;
    long first_warning_ms = -1, touchdown_ms = -1;
    fly_script(script_file(HARD_LANDING_EXAMPLE), [&](const Flight& f, const FlightStep& step) {
        const Plane& p = *f.plane;
        if (step.touchdown && touchdown_ms < 0) touchdown_ms = f.flown_ms;
        if (p.altitude <= 0 || touchdown_ms >= 0) return;
        const Warning w = sink_warning(p, f.dt);
        if (w != Warning::none && first_warning_ms < 0) first_warning_ms = f.flown_ms;
        if (w == Warning::past) past.push_back(p);
        if (w == Warning::none && -p.vertical_speed > crash_sink_rate(p) && p.altitude < 300) quiet.push_back(p);
    });
    ASSERT_GE(first_warning_ms, 0);
    ASSERT_GE(touchdown_ms, 0);
    EXPECT_GE(touchdown_ms - first_warning_ms, 3000);
    ASSERT_GT(past.size(), INSIDE);
    ASSERT_GT(quiet.size(), INSIDE);
    const Plane& red = past[INSIDE];
    const Plane& off = quiet[quiet.size() - 1 - INSIDE];
    EXPECT_GT(touchdown_sink(red, 0), crash_sink_rate(red));
    EXPECT_LT(touchdown_sink(off, FLARE_REACTION), crash_sink_rate(off));
}

// The approaches down a 3 degree path, and the take-off and circuit of the
// first flight: never a warning. The mission's and the glide's steep dives
// (37 and 30 m/s) flare at full rate at the last moment the flare still
// saves the gear: amber comes on in the second before, and never red.
TEST(SinkEnvelope, NoWarningOnTheExamplesLandings) {
    for (const std::string& name : LANDING_EXAMPLES) {
        const bool dive = name.ends_with("mission.flight") || name.ends_with("challenge-glide.flight");
        int near = 0, past = 0;
        long first_near_ms = -1, flare_ms = -1;
        double pitch = 0;
        fly_script(script_file(name), [&](const Flight& f, const FlightStep&) {
            const Warning w = sink_warning(*f.plane, f.dt);
            near += w == Warning::near;
            past += w == Warning::past;
            if (w == Warning::near && first_near_ms < 0) first_near_ms = f.flown_ms;
            if (first_near_ms >= 0 && flare_ms < 0 && f.plane->pitch > pitch) flare_ms = f.flown_ms;
            pitch = f.plane->pitch;
        });
        SCOPED_TRACE(name);
        EXPECT_EQ(past, 0);
        if (!dive) {
            EXPECT_EQ(near, 0);
            continue;
        }
        ASSERT_GE(flare_ms, 0);
        EXPECT_LE(flare_ms - first_near_ms, 1000 * FLARE_REACTION + 20);  // and a frame
    }
}

}  // namespace
