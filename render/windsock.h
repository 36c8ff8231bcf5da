#pragma once

#include "render/canvas.h"

struct View;

// A windsock beside each runway by its touchdown zone: a pole 10 m high, the
// height the wind is given at, and a striped sock that the wind there lifts
// and stretches downwind, straight out from the standard 15 knots up.

// `wind` is the air's velocity at 10 m along the direction of flight (m/s):
// negative, from ahead, blows the sock back toward the approach.
void draw_windsocks(Canvas& canvas, const View& view, double H, double wind, Band band = {});
