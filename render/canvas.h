#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/colors.h"
#include "render/sprite_handle.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

// The frame being built. It is ours, not the window's, so it survives
// presentation: the end screen presents the same picture again and again.
struct Canvas {
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    // Makes the frame anew at this size (start-up and every resize), in
    // pixels of its own, or in the given 32-bit pixels (the window's own,
    // drawn in place) laid out as ARGB8888 with this pitch.
    void reset(int w, int h, void* pixels = nullptr, int pitch = 0);
    bool ready() const { return frame != nullptr; }
    // Lets go of the frame and all made with it.
    void release();

    SDL_Surface* frame = nullptr;
    // A software renderer drawing into the frame, for the turned aircraft.
    SDL_Renderer* renderer = nullptr;
    // The renderer's copies of the aircraft pictures; dropped with the frame
    // and at every screen configuration.
    struct Texture {
        SpriteHandle sprite;
        SDL_Texture* texture;
    };
    std::vector<Texture> textures;
    void forget_textures();
    // The frame as a headless run's end screen showed it, before the rest of
    // that frame drew the panels over its texts; null until the game ends.
    SDL_Surface* end_screen = nullptr;
};

// The lines of the frame one drawing may touch: all of them, or one band
// when the scene is drawn on several threads at once.
struct Band {
    int first = 0;
    int end = 1 << 30;
};

// The pixels of line y of a 32-bit picture or frame.
std::uint32_t* pixel_line(const SDL_Surface* surface, int y);

// Where (column, row) lies in a grid stored row after row, row_length a
// row, worked out in size_t so that no product can overflow an int.
inline std::size_t grid_index(int column, int row, int row_length) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(row_length) + static_cast<std::size_t>(column);
}

// Whole-pixel edge for a real screen coordinate: a pixel belongs to a shape
// when its centre lies inside it. Far-off values are clamped.
int pixel_edge(double coordinate);

void fill_rect(Canvas& canvas, const SDL_Rect& rect, Color color, Band band = {});

// The colour blended over the rectangle at the translucent alpha, with the
// same pixels as SDL's blit of an opaque fill of that colour whose surface
// alpha is the translucent alpha; it needs no frame-sized fill to blit.
void fill_translucent(Canvas& canvas, const SDL_Rect& rect, Color color, Band band = {});

// Blits the part `from` of the picture with its top-left corner at (x, y),
// clipped to the frame and the band. SDL keeps per-picture blit state, so
// two threads must never blit the same picture at once.
void blit_clipped(Canvas& canvas, SDL_Surface* picture, const SDL_Rect& from, int x, int y, Band band = {});

// Readies the picture's blits onto the frame, as its first blit there would,
// drawing nothing. SDL notes every picture blitted onto a frame in a list the
// frame holds, unguarded: pictures that threads blit onto one frame at once
// are readied on one thread first, so that no two threads write that list.
void ready_blits(Canvas& canvas, SDL_Surface* picture);
