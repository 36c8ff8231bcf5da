/*
 * Finds, reads and writes the settings file, leaving the text itself to parse_settings and
 * settings_text. Reading never throws for a bad file: load_settings falls back to the defaults
 * with a warning and sets the file aside, while peek_settings just returns nothing. save_settings
 * reports failure by throwing.
 */
#include "settings/settings_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "files/set_aside.h"
#include "script/printable.h"


std::string settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value counts as not set, and HOME is tried next.
    if (config && config[0] == '/') return std::string(config) + "/flightsim/" + SETTINGS_FILE;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/flightsim/" + SETTINGS_FILE;
    throw std::runtime_error("no folder for the settings: neither XDG_CONFIG_HOME nor HOME is set");
}

LoadedSettings load_settings(const std::string& path, const KnownKey& known) {
    LoadedSettings loaded;
    const BoundedRead read = read_regular_file(path, MAX_SETTINGS_BYTES);
    // No file is no fault: the defaults go back without a warning, and from_file is not set.
    if (read.status == ReadStatus::missing) return loaded;
    std::string problem = read.status == ReadStatus::ok ? "" : read_problem(read, MAX_SETTINGS_BYTES);
    if (problem.empty()) {
        ParsedSettings parsed = parse_settings(read.text, known);
        if (parsed.problem.empty()) {
            // Settings are taken over only from text read without a problem, so a half-read file
            // changes no default.
            loaded.settings = std::move(parsed.settings);
            loaded.from_file = true;
            return loaded;
        }
        problem = parsed.problem;
    }
    int error = 0;
    // An empty name means the file could not be set aside, and `error` then holds the reason for
    // the warning.
    const std::string aside = set_aside(path, error);
    if (aside.empty())
        loaded.warning = "flightsim: the settings file " + in_quotes(path) + " cannot be used (" + problem +
                         ") nor set aside (" + std::strerror(error) + "); the default settings are used";
    else
        loaded.warning = "flightsim: the settings file " + in_quotes(path) + " cannot be used (" + problem +
                         "); kept as " + in_quotes(aside) + ", the default settings are used";
    return loaded;
}

// Leaves an unusable file where it is, so a later load_settings can still warn about it.
std::optional<Settings> peek_settings(const std::string& path, const KnownKey& known) {
    const BoundedRead read = read_regular_file(path, MAX_SETTINGS_BYTES);
    if (read.status != ReadStatus::ok) return std::nullopt;
    ParsedSettings parsed = parse_settings(read.text, known);
    if (!parsed.problem.empty()) return std::nullopt;
    return parsed.settings;
}

void save_settings(const std::string& path, const Settings& settings) {
    const std::filesystem::path file(path);
    std::error_code made;
    // Makes every absent folder on the way; folders already there are no error.
    std::filesystem::create_directories(file.parent_path(), made);
    if (made) throw std::runtime_error("cannot make the folder " + in_quotes(file.parent_path().string()) + ": " +
                                       made.message());
    // Zero is success; anything else is an errno value for strerror.
    if (const int error = write_file_atomically(path, settings_text(settings), 0644))
        throw std::runtime_error("cannot write the settings file " + in_quotes(path) + ": " + std::strerror(error));
}
