#pragma once

#include <SDL_rect.h>

// The ghost: a recorded flight drawn as a translucent, tinted aircraft over
// the player's.

#include "render/aircraft.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "world/view.h"

struct GhostPoint;
struct Plane;

// How see-through the ghost is: about half.
inline constexpr unsigned char GHOST_ALPHA = 120;
// The ghost's colours are scaled by this: a magenta that no field, sky or
// cloud has, so the ghost drawn over the aircraft tints it where the two
// overlap (at a flight's start they coincide).
inline constexpr Color GHOST_TINT{255, 80, 230};

// The ghost at `at`, where its flight was at this frame's time since the
// start: placed in the world as the aircraft is (its position along the
// ground at the view's scale, its height as the aircraft's sprite rises with
// altitude), left out off the screen. `pictures` are the ghost's own copies
// of the aircraft's pictures.
void draw_ghost(Canvas& canvas, const View& view, double W, double H, const Plane& plane, const GhostPoint& at,
                const AircraftPictures& pictures);

// The box the ghost at `at` covers, turned by its pitch; empty when it is
// off the screen.
SDL_Rect ghost_box(const View& view, double W, double H, const Plane& plane, const GhostPoint& at,
                   const AircraftPictures& pictures);
