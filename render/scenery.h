#pragma once

#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <vector>

#include "render/alpha_runs.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "render/sprite_handle.h"
#include "world/clouds.h"

struct Canvas;
struct Plane;
struct Sprite;
struct View;

// Colours of the paved areas and the shadow.
inline constexpr Color APRON_COLOR{210, 210, 210};
inline constexpr Color SHOULDER_COLOR{194, 194, 194};
inline constexpr Color SHADOW_COLOR{20, 20, 20};

using CloudPictures = std::array<SpriteHandle, CLOUD_PICTURE_COUNT>;

// The seven airports: terminal, apron, shoulder, runway and its markings.
void draw_airports(Canvas& canvas, const View& view, double H, const Sprite& airport_image, Band band = {});

// What the aircraft's shadow is cast from.
struct ShadowCaster {
    double x;       // px, the sprite's left edge
    double length;  // m
    double pitch;   // degrees
    bool crashed;   // a wreck casts no shadow
};
ShadowCaster shadow_caster(const Plane& plane);

// The aircraft's translucent shadow on the ground under its sprite.
void draw_shadow(Canvas& canvas, const View& view, double W, double H, const ShadowCaster& plane, Band band = {});

// What of a cloud picture can show and what of it hides what is under it:
// the bounds of its pixels that are not fully transparent, on each line the
// longest run of fully opaque ones, and the runs it is drawn from. Worked
// out once per picture.
struct CloudShape {
    struct Run {
        int first = 0;
        int end = 0;  // first == end: none
    };
    SDL_Rect content{0, 0, 0, 0};
    std::vector<Run> opaque;  // one per line
    AlphaRuns runs;
};
using CloudShapes = std::array<CloudShape, CLOUD_PICTURE_COUNT>;
CloudShape cloud_shape(const Sprite& picture);

// The clouds a frame draws, each with the picture of its
// stretch and its top-left pixel; with room kept from frame to frame.
struct CloudsToDraw {
    struct Placed {
        std::size_t picture;  // index among the cloud pictures
        int x;
        int y;
    };
    std::vector<Placed> placed;
    std::vector<const CloudField::Entry*> found;
    std::vector<const CloudField::Entry*> scratch;
    std::vector<std::uint64_t> covered_cells;  // the frame's cells under the opaque middle of a chosen cloud
};

// Finds the clouds in view through the field's index, oldest first, and
// leaves out those whose every pixel that shows would be painted over by
// the opaque middles of newer ones: they change no pixel of the frame.
void choose_clouds(CloudsToDraw& chosen, const View& view, double W, double H, const CloudField& clouds,
                   const CloudPictures& pictures, const CloudShapes& shapes, int cloud_width);

// A drawing thread's room for the clouds of its bands, kept from frame to frame.
struct CloudPieces {
    // A part of a run of a cloud picture's line, to be drawn.
    struct Piece {
        const std::uint32_t* from;
        int y;
        int x;
        int count;
        bool opaque;
    };
    std::vector<Piece> pieces;
    // The band's pixels under an opaque pixel of a newer cloud: a bit each,
    // a line of 64-bit words per frame line.
    std::vector<std::uint64_t> covered_pixels;
};

// Draws the chosen clouds in their order, with the pictures and shapes
// they were chosen with: the same pixels as blitting each in turn, but
// nothing of a cloud under an opaque pixel of a newer one.
void draw_clouds(Canvas& canvas, const CloudsToDraw& chosen, const CloudPictures& pictures, const CloudShapes& shapes,
                 CloudPieces& room, Band band = {});
