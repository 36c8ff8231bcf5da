// One function per picture of the game.
#pragma once

#include "image.h"

namespace gen {

// Side view of the airliner, nose to the left, 539 x 135; the main wheels
// touch the ground at (0.56, 0.8) of the picture.
inline constexpr int kPlaneWidth = 539;
inline constexpr int kPlaneHeight = 135;
Image draw_plane(bool gear_down);

Image draw_crash();      // 400 x 200, the wreck on the ground
Image draw_airport();    // terminal and tower, 9x enlarged pixel art
Image draw_cloud();      // 96 x 48 soft cloud
Image draw_landscape();  // 4x enlarged hills strip, tiles left to right
Image draw_city();       // 5x enlarged skyline strip, tiles left to right

// The application icon for the desktop entry, kIconSize square.
inline constexpr int kIconSize = 256;
Image draw_icon();

}  // namespace gen
