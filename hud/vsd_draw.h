#pragma once

#include "aids/vsd.h"
#include "render/canvas.h"
#include "render/colors.h"

struct Hud;

// The vertical situation display's colours on the assist's backdrop: each
// stands out from it at least 4.5:1.
inline constexpr Color VSD_GROUND{196, 160, 110};
inline constexpr Color VSD_RUNWAY{215, 215, 210};
inline constexpr Color VSD_GLIDE_PATH{90, 200, 255};
inline constexpr Color VSD_PREDICTED{120, 230, 120};
inline constexpr Color VSD_GHOST{205, 175, 255};

// The display in its panel: the backdrop, the range in words over the plot,
// the ground and runways, the 3° path and its aim point, the predicted path
// and touchdown, the ghost and the aircraft.
void draw_vsd(Canvas& canvas, Hud& hud, const PixelBox& panel, const VsdPicture& picture);
