#pragma once

#include <string>

// The seven images the game opens, by their bare names.
inline constexpr const char* LANDSCAPE_FILE = "pixel_parallax_15.png";
inline constexpr const char* CITY_FILE = "pixel_parallax_4.png";
inline constexpr const char* CLOUD_FILE = "cloud1.png";
inline constexpr const char* AIRPORT_FILE = "airport.png";
inline constexpr const char* CRASH_FILE = "crash.png";
inline constexpr const char* GEAR_DOWN_FILE = "plane_gear_down.png";
inline constexpr const char* GEAR_UP_FILE = "plane_gear_up.png";
inline constexpr const char* IMAGE_FILES[] = {LANDSCAPE_FILE, CITY_FILE,      CLOUD_FILE,  AIRPORT_FILE,
                                              CRASH_FILE,     GEAR_DOWN_FILE, GEAR_UP_FILE};

// Makes the image folder the working directory, so the images open by their
// bare names wherever the program was started. A working directory that
// holds any of the images is the image folder itself; otherwise the folder
// next to the executable, else the installed one beside it
// (bin/../share/flightsim/assets, or games/../share/games/flightsim in the
// Debian package, so an install under any prefix works),
// else the one at the configured prefix, else the source tree's.
// Returns the folder chosen, or an empty string when none exists (the
// working directory is then left as it is).
std::string enter_asset_dir();
