/*
 * Composes the help texts as plain lines, putting the player's bound keys and the flight rules'
 * own figures into fixed wording. The controls and playback lists look their keys up at each call,
 * so a changed binding shows the next time the text is built. The limits are read from freshly
 * made aircraft and the world's constants rather than typed in, which keeps the help in step with
 * the rules. controls_help_text joins the controls and the limits into one string for printing.
 */
#include "aids/help_text.h"

#include "core/challenges.h"

#include "flight/limits.h"
#include "flight/plane.h"
#include "script/number_format.h"
#include "world/objectives.h"
#include "world/world.h"

namespace {

// The keys stand in a column this wide, the words after them.
constexpr std::size_t KEY_COLUMN = 15;

// Words start after two spaces and the key column, 17 characters in: "T" is followed by 14 spaces.
// Keys of 15 characters or more get a single space, so long bindings push their words to the right
// instead of running into them.
std::string row(const std::string& keys, const std::string& words) {
    return "  " + keys + std::string(keys.size() < KEY_COLUMN ? KEY_COLUMN - keys.size() : 1, ' ') + words;
}

}  // namespace

// Rows that continue an entry, and the gamepad's rows, are spaced by hand to match what row()
// produces, so a change of KEY_COLUMN has to be carried over to them. The gamepad's buttons are
// fixed text and do not follow the bindings.
std::vector<std::string> controls_lines(const KeyBindings& keys) {
    const auto key = [&keys](Action action) { return bound_key(keys, action); };
    return {
        "Controls:",
        row(key(Action::thrust_up) + " / " + key(Action::thrust_down),
            "thrust up / down; on the ground " + key(Action::thrust_down) + " goes on"),
        "                 into reverse thrust",
        row(key(Action::nose_up) + " / " + key(Action::nose_down), "nose up / nose down"),
        row(key(Action::gear), "gear up (in the air only) / down"),
        row(key(Action::spoilers), "spoilers, while held"),
        row(key(Action::brakes), "wheel brakes, while held"),
        row(key(Action::flaps_out) + " / " + key(Action::flaps_in), "flaps out / in"),
        row(key(Action::pause) + ", " + FIXED_PAUSE_KEY, "pause / resume; Esc: pause menu"),
        row(key(Action::help), "help: controls and limits; the game waits"),
        row(key(Action::assist), "flight-assist panel on / off"),
        row(key(Action::mute), "sound off / on"),
        row(key(Action::fullscreen) + ", " + key(Action::screenshot), "fullscreen on / off, screenshot"),
        GAMEPAD_HEADING,
        "  left stick     pull: nose up, push: nose down",
        "  right trigger  thrust up (also right stick up)",
        "  left trigger   thrust down, reverse (also right stick down)",
        "  RB / LB        flaps out / in",
        "  Y gear, B spoilers, A brakes, Start pause, Back help",
        "Practice: --challenge list, --ghost, --scores; Backspace: 10 s back",
        "Weather: flightsim --weather calm/breezy/gusty/stormy, --wind, --gusts",
    };
}

// Only the keys looked up through key() follow the bindings; the ones for moving about the
// recording, taking the controls and leaving are literal text.
std::vector<std::string> playback_lines(const KeyBindings& keys) {
    const auto key = [&keys](Action action) { return bound_key(keys, action); };
    return {
        "Watching a recording (--play):",
        row("Space, " + key(Action::pause), "pause / play"),
        row(", / .", "one frame back / forward, while paused"),
        row("Left / Right", "10 s back / forward"),
        row("PgUp / PgDn", "60 s back / forward"),
        row("Home / End", "the start / the last 30 s"),
        row("[ / ]", "half / double the speed, 1/8x to 16x (muted but at 1x)"),
        row("mouse", "a click on the timeline goes there"),
        row(key(Action::assist) + ", " + key(Action::mute), "flight-assist panel, sound off / on"),
        row(key(Action::fullscreen) + ", " + key(Action::screenshot), "fullscreen on / off, screenshot"),
        row("T", "take the controls from the frame shown"),
        row("Esc", "leave"),
        "The timeline marks the take-off (green), the gear (yellow), the flaps",
        "  (blue), each touchdown (orange), the objectives (white) and the end (red).",
    };
}

std::vector<std::string> limits_lines(const Challenge* challenge) {
    // Two sample aircraft, alike but for the fuel, give the ends of the range of sink rates a
    // touchdown survives, since that limit changes with the mass. The pitch and speed limits are
    // read from the full one.
    Plane full(0);
    Plane empty(0);
    empty.mass_fuel = 0;
    std::string starts;
    // The first start brings the indent and the later ones a comma: starts at 0 and 5000 would
    // give "  0, 5000".
    for (double start : AIRPORTS) starts += (starts.empty() ? "  " : ", ") + format_fixed(start, 0);
    const std::string stop = "(below " + format_fixed(LANDED_SPEED, 0) + " m/s)";
    std::vector<std::string> lines = {
        "Limits: the flight ends in \"Game Over\" when",
        "  a touchdown sinks faster than " + format_fixed(crash_sink_rate(full), 1) + " m/s (full tank) to " +
            format_fixed(crash_sink_rate(empty), 1) + " m/s (empty)",
        "  the pitch passes " + format_fixed(full.tail_strike_pitch, 1) + DEGREES + " on the ground (tail strike)",
        "  the speed passes " + format_fixed(full.max_speed, 1) + " m/s (overspeed)",
        "  the aircraft touches the ground off every runway",
        "Runways, " + format_fixed(RUNWAY_LENGTH, 0) + " m long each, start at (m from the start):",
        starts,
    };
    // A null challenge means an ordinary flight with its three objectives. Both goals end with the
    // same stopping speed, worded once in stop.
    if (challenge) {
        lines.push_back("To win the challenge " + std::string(challenge->name) + ": land and stop " + stop);
        lines.push_back("  on airport " + std::to_string(challenge->airport) + "'s runway");
    } else {
        lines.push_back("To win: take off, reach the target altitude and stop " + stop);
        lines.emplace_back("  on the runway of another airport, in any order");
    }
    return lines;
}

std::string controls_help_text(const KeyBindings& keys) {
    std::string text;
    // The braced list lives until the outer loop ends, so the references into it stay valid.
    // limits_lines is called without a challenge here, so this text gives the ordinary goal.
    for (const auto& lines : {controls_lines(keys), limits_lines()})
        for (const std::string& line : lines) text += line + "\n";
    return text;
}
