#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/bindings.h"

// What the player chose and the game keeps between runs. The defaults are
// today's game: full volume, sound on, no assist, a window, the usual keys.
struct Settings {
    int volume = 100;  // 0 to 100
    bool mute = false;
    bool assist = false;  // the assist shown from the start
    bool fullscreen = false;
    KeyBindings bindings = default_bindings();

    bool operator==(const Settings&) const = default;
};

inline constexpr int MAX_SETTINGS_VOLUME = 100;

// Whether a key name is one the keyboard layer knows; the game asks SDL.
using KnownKey = std::function<bool(std::string_view name)>;

// A settings file's text read: the settings, or why it makes no sense, in
// one line ("line 3: volume must be a whole number from 0 to 100").
struct ParsedSettings {
    Settings settings;
    std::string problem;  // empty when the text made sense
};

// The settings a file's text holds; what it leaves out keeps its default.
// Lines are `name = value`, `#` starts a comment line, blank lines are
// skipped. A plain function of the text (the fuzz target drives it); any
// key name is taken when `known` is empty.
ParsedSettings parse_settings(std::string_view text, const KnownKey& known = {});

// The text of a settings file holding `settings`, which parse_settings reads back.
std::string settings_text(const Settings& settings);
