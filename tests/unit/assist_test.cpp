// The flight-assist panel's lines: each figure against the limit the rules apply.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/limits.h"
#include "flight/plane.h"
#include "aids/approach_watch.h"
#include "aids/assist.h"
#include "script/number_format.h"

namespace {

constexpr double WINDOW_WIDTH = 960;
constexpr double FRAME_SECONDS = 0.017;
// The values index the rows of the table in line_of, so a new kind needs its row there at the same
// place.
enum Line { RUNWAY, SINK, PITCH, SPEED, LIFT_OFF };

// The panel's line of a kind, found by how it begins: some lines come and go.
AssistLine line_of(const Plane& p, Line kind) {
    static const std::vector<std::vector<std::string>> starts = {
        {"Runway", "No runway"}, {"Sink rate"}, {"Pitch", "Tail strike"}, {"Speed"}, {"Lift-off"}};
    const AssistLines lines = assist_lines(p, watch_of(p), FRAME_SECONDS);
    for (std::size_t n = 0; n < lines.count; ++n)
        for (const std::string& start : starts[kind])
            if (lines.lines[n].text.starts_with(start)) return lines.lines[n];
    ADD_FAILURE() << "no line of kind " << kind;
    return {};
}

TEST(Assist, RunwayUnderOrAhead) {
    struct Case {
        double position;
        const char* text;
    };
    // Runway 2 runs from 8000 to 11500 m, so from 5000 m it starts in 3000 and ends in 6500.
    // Distances are rounded, not cut: 3000.4 leaves 499.6, shown as 500. Halves go to the even
    // number: from 119999.5, 0.5 shows as 0 and 3500.5 as 3500. At 123600 the last runway, ending
    // at 123500, is behind.
    const Case cases[] = {
        {0, "Runway 1: end in 3500 m"},
        {3000.4, "Runway 1: end in 500 m"},
        {5000, "Runway 2: starts in 3000 m, ends in 6500 m"},
        {11000, "Runway 2: end in 500 m"},
        {119999.5, "Runway 7: starts in 0 m, ends in 3500 m"},
        {123600, "No runway ahead"},
    };
    for (const auto& c : cases) {
        Plane p(WINDOW_WIDTH);
        p.position = c.position;
        EXPECT_EQ(line_of(p, RUNWAY).text, c.text);
    }
}

// Sink rate, pitch and speed warnings, near and past their limits; the pitch
// only while low, the sink rate only where a flare could no longer make it
// survivable (the envelope's own cases are in sink_envelope_test.cpp).
TEST(Assist, WarningsNearAndPastTheLimits) {
    const double sink_limit = crash_sink_rate(Plane(WINDOW_WIDTH));  // full tank
    struct Case {
        double altitude, vertical_speed, pitch, horizontal_speed;
        Warning sink, pitch_warning, speed;
    };
    const Case cases[] = {
        {50, -2, 3, 118, Warning::none, Warning::none, Warning::none},
        {50, -0.95 * sink_limit, 3, 118, Warning::none, Warning::none, Warning::none},
        {50, -1.05 * sink_limit, 3, 118, Warning::none, Warning::none, Warning::none},
        {1, -1.05 * sink_limit, 3, 118, Warning::past, Warning::none, Warning::none},
        {500, -2, 12, 80, Warning::none, Warning::none, Warning::none},
        {0, 0, 7, 80, Warning::none, Warning::near, Warning::none},
        {20, 0, 7.6, 80, Warning::none, Warning::past, Warning::none},
        {3000, 0, 2, 290, Warning::none, Warning::none, Warning::near},
        {3000, 0, 2, 200, Warning::none, Warning::none, Warning::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.altitude << " m, " << c.vertical_speed << " m/s, " << c.pitch << " deg");
        Plane p(WINDOW_WIDTH);
        p.altitude = c.altitude;
        p.vertical_speed = c.vertical_speed;
        p.pitch = c.pitch;
        p.horizontal_speed = c.horizontal_speed;
        // Flying as on approach, the lift about carrying the weight.
        p.flap_deflection = 30;
        p.angle_of_attack = 6;
        EXPECT_EQ(line_of(p, SINK).warning, c.sink);
        EXPECT_EQ(line_of(p, PITCH).warning, c.pitch_warning);
        EXPECT_EQ(line_of(p, SPEED).warning, c.speed);
    }
}

// The stall warning, which the sound gives, by the lift curve's own stall angle.
TEST(Assist, StallWarningNearAndPastTheStallAngle) {
    // Both edges belong to "near": it begins exactly NEAR_STALL_DEGREES below the stall angle and
    // still holds at the stall angle itself. Only a larger angle is past, and it stays past beyond
    // the angle of no lift.
    const struct {
        double angle_of_attack;
        Warning warning;
    } cases[] = {
        {0, Warning::none},
        {STALL_ANGLE - NEAR_STALL_DEGREES - 0.01, Warning::none},
        {STALL_ANGLE - NEAR_STALL_DEGREES, Warning::near},
        {STALL_ANGLE, Warning::near},
        {STALL_ANGLE + 0.01, Warning::past},
        {NO_LIFT_ANGLE + 30, Warning::past},
        {-(STALL_ANGLE - 1), Warning::near},  // the lift curve takes the angle's size
        {-(STALL_ANGLE + 1), Warning::past},
    };
    for (const auto& c : cases) {
        Plane p(WINDOW_WIDTH);
        p.angle_of_attack = c.angle_of_attack;
        EXPECT_EQ(stall_warning(p), c.warning) << c.angle_of_attack;
    }
    // The stall angle is where the lift curve turns down.
    Plane p(WINDOW_WIDTH);
    p.horizontal_speed = 100;
    p.angle_of_attack = STALL_ANGLE - 0.1;
    // Each coefficient is read before the angle moves on, since the same plane serves all three
    // points, 0.1 degrees apart.
    const double below = p.lift_coefficient();
    p.angle_of_attack = STALL_ANGLE;
    const double at = p.lift_coefficient();
    p.angle_of_attack = STALL_ANGLE + 0.1;
    EXPECT_GT(at, below);
    EXPECT_LT(p.lift_coefficient(), at);
}

TEST(Assist, LimitsShownAreTheRules) {
    Plane p(WINDOW_WIDTH);
    // The sink limit depends on the mass, so the tank must be emptied before the line is read to
    // get 6.8.
    p.mass_fuel = 0;
    p.flap_deflection = 20;
    p.thrust_level = 1;
    p.vertical_speed = -3;
    EXPECT_EQ(line_of(p, SINK).text, "Sink rate: 3.0 m/s, limit 6.8");  // empty tank
    EXPECT_EQ(line_of(p, PITCH).text, "Pitch: 0.0\u00b0, tail strike above 7.5\u00b0");
    // The 3.0 m/s comes from the vertical speed alone, as no horizontal speed is set: the line
    // shows the speed along the path.
    EXPECT_EQ(line_of(p, SPEED).text, "Speed: 3.0 m/s, limit 313.1");
    // The expected figure comes from the rule itself at the tail-strike pitch. The dereference
    // relies on the flaps and thrust set above giving a lift-off speed.
    EXPECT_EQ(line_of(p, LIFT_OFF).text,
              "Lift-off: " + format_fixed(*lift_off_speed(p, 7.5), 1) + " m/s at 7.5\u00b0 (flaps 20\u00b0)");
    p.altitude = 1500;
    EXPECT_EQ(line_of(p, PITCH).text, "Tail strike: pitch above 7.5\u00b0 on the ground");
}

}  // namespace
