#pragma once

#include <SDL_rect.h>

#include <optional>

#include "render/canvas.h"
#include "render/colors.h"

struct ApproachWatch;
struct Plane;
struct View;

// The landing aids drawn into the scene (assist on): the glide-path lights
// beside each runway's touchdown zone and the predicted touchdown marker,
// as pixel art in whole screen pixels; and the colours of the assist's text.

// Text colours of the assist, and the backdrop they are read on: laid
// ASSIST_BACKDROP_LAYERS times at the translucent alpha, it is dark enough
// even over a white cloud for every text colour to stand out at least 4.5:1.
inline constexpr Color ASSIST_BACKDROP{28, 30, 34};
inline constexpr int ASSIST_BACKDROP_LAYERS = 3;
inline constexpr Color ASSIST_AMBER{255, 190, 40};
inline constexpr Color ASSIST_RED{255, 115, 100};

void fill_assist_backdrop(Canvas& canvas, const SDL_Rect& box);

// Where the lights of an airport (numbered from 1) stand on the frame.
SDL_Rect glide_lights_rect(const View& view, double H, int airport);

// Where the touchdown marker stands; none without a predicted touchdown.
std::optional<SDL_Rect> touchdown_marker_rect(const View& view, double H, const Plane& plane,
                                              const ApproachWatch& watch);

// Both, in the lines of the band, for the aircraft as it is.
void draw_landing_aids(Canvas& canvas, const View& view, double H, const Plane& plane, const ApproachWatch& watch,
                       Band band = {});
