// A contact sheet of the cloud: its sixteen stretches as the game makes them.
#pragma once

#include <string>

namespace gen {

// Writes the sheet to path as a PNG (through a temporary file beside it):
// widths 1 to 4 from left to right, heights 1 to 4 from top to bottom, each
// cloud half over the sky and half over the landscape. On failure returns
// false and sets error.
bool write_cloud_sheet(const std::string& path, std::string& error);

}  // namespace gen
