#pragma once

#include <ctime>
#include <optional>
#include <string>

// Where a screenshot goes: $XDG_PICTURES_DIR/flightsim/, the pictures
// folder xdg-user-dir names when that is not set, else ~/Pictures/flightsim/;
// as flightsim-YYYYMMDD-HHMMSS.png, or -2, -3 ... after it when taken.

inline constexpr const char* PICTURES_SUBFOLDER = "flightsim";

// The folder from the environment's XDG_PICTURES_DIR and HOME and what
// `xdg-user-dir PICTURES` printed (none when it could not be run). That
// command prints the home folder itself when no pictures folder is set:
// then ~/Pictures. Throws std::runtime_error when none gives a place.
std::string pictures_folder(const char* xdg_pictures_dir, const char* home,
                            const std::optional<std::string>& xdg_user_dir_output);

// The file name of a picture taken at `local` time, the `n`th of that name
// (1 for the first).
std::string picture_name(const std::tm& local, int n);
