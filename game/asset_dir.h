#pragma once

#include <string>

// Makes the image folder the working directory, so the images open by their
// bare names wherever the program was started: the folder next to the
// executable, else the installed one, else the source tree's. Returns the
// folder chosen, or an empty string when none exists (the working directory
// is then left as it is).
std::string enter_asset_dir();
