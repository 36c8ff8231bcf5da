#pragma once

#include <string>
#include <vector>

#include "settings/bindings.h"

// What the player is told about the controls and the limits, shared by the
// in-game help (F1) and `flightsim --help`.

// The heading of the gamepad's lines among the controls.
inline constexpr const char* GAMEPAD_HEADING = "Gamepad:";

// The controls, one line each: the keyboard's keys as bound, then the gamepad.
std::vector<std::string> controls_lines(const KeyBindings& keys = default_bindings());

// The keys of a recording played with --play (F1's help while it plays).
std::vector<std::string> playback_lines(const KeyBindings& keys = default_bindings());

struct Challenge;

// What ends a flight, with the limits worked out from the rules, and what
// wins it: the three objectives, or a challenge's landing.
std::vector<std::string> limits_lines(const Challenge* challenge = nullptr);

// Both, as `--help` prints them.
std::string controls_help_text(const KeyBindings& keys = default_bindings());
