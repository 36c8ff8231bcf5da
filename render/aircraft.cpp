#include "render/aircraft.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flight/plane.h"
#include "render/canvas.h"
#include "render/image.h"
#include "render/primitives.h"
#include "world/view.h"

namespace {

// The pictures show the main wheels ZOOM_OUT / 5 (0.56) of their width back
// from the nose and a fifth of their height above the bottom: the pivot
// divides by this, as the rules write it (w * 0.56 would differ in the last bit).
constexpr double WHEELS_DIVISOR = 5;

// The lines the turned aircraft may touch are widened by this much (px), room
// for the software renderer's rounding of the turned picture's corners.
constexpr int ROUNDING = 3;
// Anything past this (px) is far off the frame; clamping there keeps the
// lines' ends in an int.
constexpr double FAR_OFF = 1 << 28;
// A reach that is not a number leaves every line to the aircraft.
constexpr Band EVERY_LINE{-(1 << 30), 1 << 30};

// The software renderer's copy of a sprite, made once per sprite and frame size.
SDL_Texture* texture_of(Canvas& canvas, const SpriteHandle& sprite) {
    auto it = std::find_if(canvas.textures.begin(), canvas.textures.end(),
                           [&](const Canvas::Texture& t) { return t.sprite == sprite; });
    if (it != canvas.textures.end()) return it->texture;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(canvas.renderer, sprite->surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // smooth turning
    canvas.textures.push_back({sprite, texture});
    return texture;
}

}  // namespace

void prepare_aircraft_textures(Canvas& canvas, const AircraftPictures& pictures) {
    texture_of(canvas, pictures.gear_down);
    texture_of(canvas, pictures.gear_up);
}

Pivot wheel_pivot(const View& view, const Plane& plane) {
    const double w = view.plane_size.w;
    const double h = view.plane_size.h;
    return {plane.x + w - w * ZOOM_OUT / WHEELS_DIVISOR, plane.y + h - h / WHEELS_DIVISOR};
}

void draw_aircraft(Canvas& canvas, const View& view, double H, const Plane& plane, const AircraftPictures& pictures) {
    if (plane.crashed) {
        draw_sprite(canvas, view, H, *pictures.crash, plane.position, 0);
        return;
    }
    const SpriteHandle& sprite = pictures.with_gear(plane.gear_down);
    SDL_Texture* texture = texture_of(canvas, sprite);
    if (!texture) return;
    // Turning the unturned box about the pivot keeps the pivot in place, which
    // is the same as turning about the centre and moving the centre.
    const Pivot p = wheel_pivot(view, plane);
    const SDL_FRect box{static_cast<float>(plane.x), static_cast<float>(plane.y), static_cast<float>(sprite->w),
                        static_cast<float>(sprite->h)};
    const SDL_FPoint centre{static_cast<float>(p.x - plane.x), static_cast<float>(p.y - plane.y)};
    // SDL turns clockwise on screen for a positive angle; a positive pitch raises the nose.
    SDL_RenderCopyExF(canvas.renderer, texture, nullptr, &box, -plane.pitch, &centre, SDL_FLIP_NONE);
    SDL_RenderFlush(canvas.renderer);
}

double aircraft_reach(const View& view, const Plane& plane, const AircraftPictures& pictures) {
    const Sprite& sprite = *pictures.with_gear(plane.gear_down);
    const Pivot p = wheel_pivot(view, plane);
    double reach = 0;
    for (double x : {plane.x, plane.x + sprite.w})
        for (double y : {plane.y, plane.y + sprite.h}) reach = std::max(reach, std::hypot(x - p.x, y - p.y));
    return reach;
}

SDL_Rect aircraft_box(const View& view, const Plane& plane, const AircraftPictures& pictures) {
    const Sprite& sprite = *pictures.with_gear(plane.gear_down);
    const Pivot p = wheel_pivot(view, plane);
    const double turn = plane.pitch * std::numbers::pi / 180;
    const double c = std::cos(turn);
    const double s = std::abs(std::sin(turn));
    double left = p.x, right = p.x, top = p.y, bottom = p.y;
    for (double x : {plane.x, plane.x + sprite.w})
        for (double y : {plane.y, plane.y + sprite.h})
            for (double sine : {s, -s}) {
                const double dx = x - p.x;
                const double dy = y - p.y;
                const double tx = p.x + dx * c + dy * sine;
                const double ty = p.y - dx * sine + dy * c;
                left = std::min(left, tx);
                right = std::max(right, tx);
                top = std::min(top, ty);
                bottom = std::max(bottom, ty);
            }
    const int x0 = static_cast<int>(std::floor(left)) - 1;
    const int y0 = static_cast<int>(std::floor(top)) - 1;
    return SDL_Rect{x0, y0, static_cast<int>(std::ceil(right)) + 1 - x0, static_cast<int>(std::ceil(bottom)) + 1 - y0};
}

Band aircraft_lines(const View& view, const Plane& plane, const AircraftPictures& pictures) {
    const Pivot p = wheel_pivot(view, plane);
    const double reach = aircraft_reach(view, plane, pictures);
    const double top = std::floor(p.y - reach);
    const double bottom = std::ceil(p.y + reach);
    if (!std::isfinite(top) || !std::isfinite(bottom)) return EVERY_LINE;
    return {static_cast<int>(std::clamp(top, -FAR_OFF, FAR_OFF)) - ROUNDING,
            static_cast<int>(std::clamp(bottom, -FAR_OFF, FAR_OFF)) + ROUNDING};
}

void draw_aircraft_translucent(Canvas& canvas, const View& view, double H, const Plane& plane,
                               const AircraftPictures& pictures, unsigned char alpha, Color tint) {
    SDL_Texture* texture = texture_of(canvas, pictures.with_gear(plane.gear_down));
    if (!texture) return;
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    draw_aircraft(canvas, view, H, plane, pictures);
}
