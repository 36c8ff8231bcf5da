// The colours shared by all the pictures, so the aircraft, the wreck, the
// terminal and the scenery look like one game.
#pragma once

#include "image.h"

namespace gen::pal {

// Airline livery.
inline constexpr Rgba outline = rgb(26, 34, 56);
inline constexpr Rgba white = rgb(246, 248, 250);
// livery() takes this for v below 0.07, which is the top 2.8 pixels of the 40-pixel-high cabin
// tube.
inline constexpr Rgba white_shade = rgb(222, 228, 236);
// Besides the livery band from v 0.70 to 0.86, this paints the wing, the pylon and the open gear
// doors.
inline constexpr Rgba belly = rgb(196, 204, 214);
inline constexpr Rgba belly_dark = rgb(168, 176, 190);
// Shared by the fuselage stripe, the fin and the nacelle band. On the cabin tube, which spans y 44
// to 84, the stripe's v of 0.49 to 0.63 is y 63.6 to 69.2.
inline constexpr Rgba navy = rgb(30, 58, 124);
inline constexpr Rgba navy_light = rgb(52, 86, 160);
inline constexpr Rgba navy_dark = rgb(20, 38, 86);
// Lies directly under the navy stripe, from v 0.63 to 0.70, and returns in the tail's sun and
// cheat line.
inline constexpr Rgba orange = rgb(239, 166, 35);  // also the runway paint
inline constexpr Rgba orange_dark = rgb(206, 112, 28);
inline constexpr Rgba window = rgb(36, 52, 82);
// Needs to stay lighter than window, because cabin windows and cockpit panes set it against that
// colour as a reflection.
inline constexpr Rgba glass_glint = rgb(128, 186, 230);
inline constexpr Rgba metal = rgb(150, 156, 166);
inline constexpr Rgba metal_dark = rgb(96, 102, 114);
inline constexpr Rgba tyre = rgb(38, 40, 46);
inline constexpr Rgba tyre_light = rgb(70, 74, 82);

// Fire and smoke.
inline constexpr Rgba flame_red = rgb(214, 62, 24);
inline constexpr Rgba flame_orange = rgb(246, 140, 30);
// Also the inner disc of the tail emblem, so a change for the fire alters the intact aircraft too.
inline constexpr Rgba flame_yellow = rgb(255, 218, 92);
inline constexpr Rgba flame_white = rgb(255, 246, 200);
inline constexpr Rgba smoke_dark = rgb(52, 50, 54);
inline constexpr Rgba smoke_light = rgb(128, 126, 130);
inline constexpr Rgba soot = rgb(40, 36, 36);
inline constexpr Rgba earth = rgb(104, 78, 54);
inline constexpr Rgba earth_dark = rgb(70, 52, 40);

// Buildings.
inline constexpr Rgba concrete_light = rgb(222, 220, 210);
inline constexpr Rgba concrete = rgb(188, 186, 178);
inline constexpr Rgba concrete_dark = rgb(138, 140, 140);
inline constexpr Rgba steel_dark = rgb(74, 80, 92);
inline constexpr Rgba glass_light = rgb(164, 222, 246);
inline constexpr Rgba glass = rgb(98, 168, 214);
inline constexpr Rgba glass_dark = rgb(52, 104, 150);
inline constexpr Rgba glass_deep = rgb(34, 70, 108);

// Countryside.
inline constexpr Rgba leaf_black = rgb(24, 56, 40);
inline constexpr Rgba leaf_dark = rgb(36, 84, 48);
inline constexpr Rgba leaf = rgb(58, 118, 56);
inline constexpr Rgba grass_dark = rgb(82, 142, 62);
inline constexpr Rgba grass = rgb(108, 168, 72);
inline constexpr Rgba grass_light = rgb(146, 196, 88);
inline constexpr Rgba grass_sun = rgb(180, 214, 106);
inline constexpr Rgba wheat = rgb(214, 196, 110);
inline constexpr Rgba wheat_dark = rgb(184, 160, 84);

}  // namespace gen::pal
