/*
 * Builds the help as plain lines of text. The controls are fixed wording, while the limits are
 * worked out from the constants and the plane's own values, so their figures follow a change
 * there. controls_help_text joins both blocks into one string.
 */
#include "hud/help_text.h"

#include "flight/limits.h"
#include "flight/plane.h"
#include "script/number_format.h"
#include "world/objectives.h"
#include "world/world.h"

// The keys are written out by hand, so a key changed elsewhere has to be changed here too. Spaces
// line up the columns, which needs a fixed-width font.
std::vector<std::string> controls_lines() {
    return {
        "Controls:",
        "  Up / Down      thrust up / down; on the ground Down goes on",
        "                 into reverse thrust",
        "  Left / Right   nose up / nose down",
        "  W              gear up (in the air only) / down",
        "  S              spoilers, while held",
        "  D              wheel brakes, while held",
        "  Q / A          flaps out / in",
        "  P, Pause       pause / resume",
        "  F1             help: controls and limits; the game waits",
        "  F2             flight-assist panel on / off",
        "  M              sound off / on",
        "Gamepad:",
        "  left stick     pull: nose up, push: nose down",
        "  right trigger  thrust up (also right stick up)",
        "  left trigger   thrust down, reverse (also right stick down)",
        "  RB / LB        flaps out / in",
        "  Y gear, B spoilers, A brakes, Start pause, Back help",
        "Practice: flightsim --challenge list, --ghost, --scores",
        "Weather: flightsim --weather calm/breezy/gusty/stormy, --wind, --gusts",
    };
}

std::vector<std::string> limits_lines() {
    // Two throwaway aircraft, one as constructed and one without fuel, give crash_sink_rate the
    // two ends of the range shown.
    Plane full(0);
    Plane empty(0);
    empty.mass_fuel = 0;
    std::string starts;
    // The first start brings the indent, later ones a comma: 0 and 5000 would give "  0, 5000".
    for (double start : AIRPORTS) starts += (starts.empty() ? "  " : ", ") + format_fixed(start, 0);
    return {
        "Limits: the flight ends in \"Game Over\" when",
        "  a touchdown sinks faster than " + format_fixed(crash_sink_rate(full), 1) + " m/s (full tank) to " +
            format_fixed(crash_sink_rate(empty), 1) + " m/s (empty)",
        "  the pitch passes " + format_fixed(full.tail_strike_pitch, 1) + DEGREES + " on the ground (tail strike)",
        "  the speed passes " + format_fixed(full.max_speed, 1) + " m/s (overspeed)",
        "  the aircraft touches the ground off every runway",
        "Runways, " + format_fixed(RUNWAY_LENGTH, 0) + " m long each, start at (m from the start):",
        starts,
        "To win: take off, reach the target altitude and stop (below " + format_fixed(LANDED_SPEED, 0) + " m/s)",
        "  on the runway of another airport, in any order",
    };
}

std::string controls_help_text() {
    std::string text;
    // Every line ends in a newline, the last one too, and no blank line parts the blocks.
    for (const auto& lines : {controls_lines(), limits_lines()})
        for (const std::string& line : lines) text += line + "\n";
    return text;
}
