// The linker sends the game's calls of these functions here (see
// CMakeLists.txt); each counts and passes the call on unchanged.
#include "bench/creation_counts.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace {
// Running totals that nothing here resets; the cost of a stretch of work is the difference of two
// readings.
CreationCounts counts;
}  // namespace

// Returns a copy, so a reading stays as it was while the totals go on.
CreationCounts creation_counts() { return counts; }

// The sums are given by position, so their order must follow the fields of CreationCounts; the
// same holds for the difference below.
CreationCounts operator+(const CreationCounts& a, const CreationCounts& b) {
    return {a.surfaces + b.surfaces, a.textures + b.textures, a.text_lines + b.text_lines,
            a.turned_sprites + b.turned_sprites};
}

// The later reading goes first: 12 surfaces less 9 leaves the 3 made in between.
CreationCounts operator-(const CreationCounts& a, const CreationCounts& b) {
    return {a.surfaces - b.surfaces, a.textures - b.textures, a.text_lines - b.text_lines,
            a.turned_sprites - b.turned_sprites};
}

// The names are the linker's: --wrap=F sends calls of F to __wrap_F, and
// __real_F reaches the library's own.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {

// These must repeat the library's own signatures exactly. C linkage puts no types in the names, so
// the linker would not notice a mismatch.
SDL_Surface* __real_SDL_CreateRGBSurface(Uint32, int, int, int, Uint32, Uint32, Uint32, Uint32);
SDL_Surface* __real_SDL_CreateRGBSurfaceWithFormat(Uint32, int, int, int, Uint32);
SDL_Surface* __real_SDL_CreateRGBSurfaceFrom(void*, int, int, int, int, Uint32, Uint32, Uint32, Uint32);
SDL_Surface* __real_SDL_ConvertSurface(SDL_Surface*, const SDL_PixelFormat*, Uint32);
SDL_Surface* __real_SDL_ConvertSurfaceFormat(SDL_Surface*, Uint32, Uint32);
SDL_Surface* __real_SDL_DuplicateSurface(SDL_Surface*);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer*, Uint32, int, int, int);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer*, SDL_Surface*);
SDL_Surface* __real_TTF_RenderUTF8_Blended(TTF_Font*, const char*, SDL_Color);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double, const SDL_FPoint*,
                             SDL_RendererFlip);

// Counted before the call, as in the other wrappers, so an attempt that fails and returns null is
// counted too.
SDL_Surface* __wrap_SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                         Uint32 a) {
    ++counts.surfaces;
    return __real_SDL_CreateRGBSurface(flags, w, h, depth, r, g, b, a);
}

SDL_Surface* __wrap_SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int w, int h, int depth, Uint32 format) {
    ++counts.surfaces;
    return __real_SDL_CreateRGBSurfaceWithFormat(flags, w, h, depth, format);
}

// A surface over the caller's own pixels counts like one that allocates them.
SDL_Surface* __wrap_SDL_CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch, Uint32 r, Uint32 g,
                                             Uint32 b, Uint32 a) {
    ++counts.surfaces;
    return __real_SDL_CreateRGBSurfaceFrom(pixels, w, h, depth, pitch, r, g, b, a);
}

// A conversion makes a new surface and leaves its source alone, so it adds one even when the
// format is already the same.
SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface* s, const SDL_PixelFormat* format, Uint32 flags) {
    ++counts.surfaces;
    return __real_SDL_ConvertSurface(s, format, flags);
}

SDL_Surface* __wrap_SDL_ConvertSurfaceFormat(SDL_Surface* s, Uint32 format, Uint32 flags) {
    ++counts.surfaces;
    return __real_SDL_ConvertSurfaceFormat(s, format, flags);
}

SDL_Surface* __wrap_SDL_DuplicateSurface(SDL_Surface* s) {
    ++counts.surfaces;
    return __real_SDL_DuplicateSurface(s);
}

SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    ++counts.textures;
    return __real_SDL_CreateTexture(r, format, access, w, h);
}

// Adds to the textures only; the surface it reads was made earlier, by some other call.
SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    ++counts.textures;
    return __real_SDL_CreateTextureFromSurface(r, s);
}

// The result is a surface, but it is counted as a text line and not among the surfaces, so the two
// counts do not overlap here.
SDL_Surface* __wrap_TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color color) {
    ++counts.text_lines;
    return __real_TTF_RenderUTF8_Blended(font, text, color);
}

// Unlike the others this creates nothing: it counts draws. Every call adds one, even with an angle
// of 0.
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst, double angle,
                             const SDL_FPoint* centre, SDL_RendererFlip flip) {
    ++counts.turned_sprites;
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier)
