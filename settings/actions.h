#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "flight/controls.h"

// The actions a key can be bound to: the nine flying keys, in FLYING_KEYS'
// order, then the game's own keys. A recording names the flying actions by
// FLYING_KEYS' words, never by the keys bound to them, so a flight flown
// with other keys replays the same with the defaults.

enum class Action : std::size_t {
    thrust_up,
    thrust_down,
    nose_up,
    nose_down,
    gear,
    spoilers,
    brakes,
    flaps_out,
    flaps_in,
    pause,
    help,
    assist,
    mute,
    fly_again,
    screenshot,
    fullscreen,
};

struct ActionInfo {
    Action action;
    const char* word;         // its name in the settings file: "thrust-up"
    const char* label;        // as the player reads it: "thrust up"
    const char* default_key;  // the key of today's game, as SDL names it
};

inline constexpr std::array<ActionInfo, 16> ACTIONS{{
    {Action::thrust_up, "thrust-up", "thrust up", "Up"},
    {Action::thrust_down, "thrust-down", "thrust down", "Down"},
    {Action::nose_up, "nose-up", "nose up", "Left"},
    {Action::nose_down, "nose-down", "nose down", "Right"},
    {Action::gear, "gear", "gear", "W"},
    {Action::spoilers, "spoilers", "spoilers", "S"},
    {Action::brakes, "brakes", "brakes", "D"},
    {Action::flaps_out, "flaps-out", "flaps out", "Q"},
    {Action::flaps_in, "flaps-in", "flaps in", "A"},
    {Action::pause, "pause", "pause", "P"},
    {Action::help, "help", "help", "F1"},
    {Action::assist, "assist", "flight assist", "F2"},
    {Action::mute, "mute", "sound off / on", "M"},
    {Action::fly_again, "fly-again", "fly again", "R"},
    {Action::screenshot, "screenshot", "screenshot", "F12"},
    {Action::fullscreen, "fullscreen", "fullscreen", "F11"},
}};
inline constexpr std::size_t ACTION_COUNT = ACTIONS.size();

// The keyboard's Pause key always pauses, besides the key bound to pause;
// Escape opens the pause menu and goes back in the menus. Neither is bound.
inline constexpr const char* FIXED_PAUSE_KEY = "Pause";
inline constexpr const char* MENU_KEY = "Escape";

constexpr std::size_t index_of(Action action) { return static_cast<std::size_t>(action); }

// Key names compare as SDL compares them: ASCII letters in either case.
constexpr bool same_key_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < ACTIONS.size(); ++i)
            if (index_of(ACTIONS[i].action) != i) return false;
        return true;
    }(),
    "ACTIONS stands in the order of Action");
// The flying actions' default keys are the keys a flight script names.
static_assert(
    [] {
        for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i)
            if (!same_key_name(ACTIONS[i].default_key, FLYING_KEYS[i].name)) return false;
        return true;
    }(),
    "the flying actions' defaults follow FLYING_KEYS");
