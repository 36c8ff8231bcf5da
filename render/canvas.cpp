#include "render/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

Canvas::~Canvas() { release(); }

void Canvas::forget_textures() {
    for (Texture& t : textures) SDL_DestroyTexture(t.texture);
    textures.clear();
}

void Canvas::release() {
    forget_textures();
    for (Shade& s : shades) SDL_FreeSurface(s.surface);
    shades.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (frame) SDL_FreeSurface(frame);
    if (end_screen) SDL_FreeSurface(end_screen);
    renderer = nullptr;
    frame = nullptr;
    end_screen = nullptr;
}

void Canvas::reset(int w, int h) {
    release();
    frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) throw std::runtime_error(std::string("cannot create the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer)
        throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
}

int pixel_edge(double coordinate) {
    constexpr double LIMIT = 1 << 28;
    return static_cast<int>(std::floor(std::clamp(coordinate, -LIMIT, LIMIT) + 0.5));
}

void fill_rect(Canvas& canvas, const SDL_Rect& rect, Color color) {
    SDL_FillRect(canvas.frame, &rect, SDL_MapRGB(canvas.frame->format, color.r, color.g, color.b));
}

void fill_translucent(Canvas& canvas, const SDL_Rect& rect, Color color) {
    auto it = std::find_if(canvas.shades.begin(), canvas.shades.end(), [&](const Canvas::Shade& s) {
        return s.color.r == color.r && s.color.g == color.g && s.color.b == color.b;
    });
    if (it == canvas.shades.end()) {
        // Made once per colour and frame size, then reused by every frame.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, canvas.frame->w, canvas.frame->h, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        if (!s) throw std::runtime_error(std::string("cannot create a fill: ") + SDL_GetError());
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, color.r, color.g, color.b));
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(s, TRANSLUCENT_ALPHA);
        canvas.shades.push_back({color, s});
        it = canvas.shades.end() - 1;
    }
    SDL_Rect clipped;
    const SDL_Rect whole{0, 0, canvas.frame->w, canvas.frame->h};
    if (!SDL_IntersectRect(&rect, &whole, &clipped)) return;
    SDL_Rect dst = clipped;
    SDL_BlitSurface(it->surface, &clipped, canvas.frame, &dst);
}
