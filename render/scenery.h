#pragma once

#include <array>
#include <vector>

#include "flight/plane.h"
#include "render/colors.h"
#include "world/clouds.h"

struct Canvas;
struct Sprite;
struct View;

// Colours of the paved areas and the shadow.
inline constexpr Color APRON_COLOR{210, 210, 210};
inline constexpr Color SHOULDER_COLOR{194, 194, 194};
inline constexpr Color SHADOW_COLOR{20, 20, 20};

using CloudPictures = std::array<SpriteHandle, MAX_CLOUD_STRETCH * MAX_CLOUD_STRETCH>;

// The seven airports: terminal, apron, shoulder, runway and its markings.
void draw_airports(Canvas& canvas, const View& view, double H, const Sprite& airport_image);

// The aircraft's translucent shadow on the ground under its sprite.
void draw_shadow(Canvas& canvas, const View& view, double W, double H, const Plane& plane);

// The clouds, oldest first, each with the picture of its stretch.
void draw_clouds(Canvas& canvas, const View& view, double H, const std::vector<Cloud>& clouds,
                 const CloudPictures& pictures);
