#pragma once

#include <string>

// The names of the seven images the game opens.
inline constexpr const char* IMAGE_FILES[] = {
    "pixel_parallax_15.png", "pixel_parallax_4.png", "cloud1.png",         "airport.png",
    "crash.png",             "plane_gear_down.png",  "plane_gear_up.png",
};

// Makes the image folder the working directory, so the images open by their
// bare names wherever the program was started. A working directory that
// holds any of the images is the image folder itself; otherwise the folder
// next to the executable, else the installed one, else the source tree's.
// Returns the folder chosen, or an empty string when none exists (the
// working directory is then left as it is).
std::string enter_asset_dir();
