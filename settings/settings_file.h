#pragma once

#include <cstddef>
#include <string>

#include "settings/settings.h"

// The settings file on disk: $XDG_CONFIG_HOME/flightsim/settings.conf, by
// default ~/.config/flightsim/settings.conf.

inline constexpr const char* SETTINGS_FILE = "settings.conf";
// A settings file is a few hundred bytes; one far larger is no settings file.
inline constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

// The file's path. Throws std::runtime_error when neither XDG_CONFIG_HOME
// nor HOME gives a place.
std::string settings_path();

// The settings as loaded, and what the player is told about them.
struct LoadedSettings {
    Settings settings;       // the defaults when the file is missing or was set aside
    bool from_file = false;  // a file was read and used
    std::string warning;     // one line, when the file could not be used
};

// Reads the file without waiting on it (a FIFO or a device is refused, as
// is a file over MAX_SETTINGS_BYTES). A missing file is no fault: the
// defaults. A file that cannot be read or makes no sense is renamed to
// settings.conf.bad (settings.conf.2.bad ... when that is taken; never
// deleted) and the warning says so.
LoadedSettings load_settings(const std::string& path, const KnownKey& known = {});

// The file's text without setting anything aside: none for a missing file
// or one that cannot be used (what --help shows from).
std::optional<Settings> peek_settings(const std::string& path, const KnownKey& known = {});

// Writes the settings atomically (write_file_atomically, files/): a new
// file beside it, never through a link, synced, then renamed over it.
// Makes the folder when missing. Throws std::runtime_error.
void save_settings(const std::string& path, const Settings& settings);
