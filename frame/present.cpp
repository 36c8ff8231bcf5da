#include "frame/present.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "frame/game_state.h"
#include "render/aircraft.h"

namespace {

// Names in GL_RENDERER of OpenGL implementations that draw on the CPU.
constexpr const char* SOFTWARE_GL[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"};

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// The OpenGL implementation behind the renderer just made, when it is one.
std::string gl_renderer() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get ? get(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool draws_on_cpu(const SDL_RendererInfo& info, const std::string& gl) {
    if (!(info.flags & SDL_RENDERER_ACCELERATED)) return true;
    return std::any_of(std::begin(SOFTWARE_GL), std::end(SOFTWARE_GL),
                       [&](const char* name) { return gl.find(name) != std::string::npos; });
}

std::string describe(const SDL_RendererInfo& info, const std::string& gl) {
    std::string text = std::string(info.name) + ((info.flags & SDL_RENDERER_ACCELERATED) ? ", accelerated" : "");
    if (!gl.empty()) text += ", OpenGL by " + gl;
    if (info.max_texture_width > 0)
        text += ", textures up to " + std::to_string(info.max_texture_width) + "x" +
                std::to_string(info.max_texture_height);
    return text;
}

// A window surface the frame's drawing can write straight into: 32-bit
// pixels with red, green and blue where ARGB8888 has them (the fourth byte
// is then unused by the window, or its alpha).
bool drawable_in_place(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000 && f->Gmask == 0x0000ff00 && f->Bmask == 0x000000ff &&
           (f->Amask == 0 || f->Amask == 0xff000000) && s->pitch % 4 == 0 && !SDL_MUSTLOCK(s);
}

void copy_pixels(const SDL_Surface* from, SDL_Surface* to, int w, int h) {
    for (int y = 0; y < h; ++y) std::memcpy(pixel_line(to, y), pixel_line(from, y), static_cast<std::size_t>(w) * 4);
}

// The frame into the window surface at its own size from the top left,
// black where it does not reach.
void show_in(const SDL_Surface* frame, SDL_Surface* window) {
    const int w = std::min(frame->w, window->w);
    const int h = std::min(frame->h, window->h);
    if (drawable_in_place(window)) {
        copy_pixels(frame, window, w, h);
    } else {
        SDL_Rect part{0, 0, w, h};
        SDL_BlitSurface(const_cast<SDL_Surface*>(frame), &part, window, &part);
    }
    const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    const SDL_Rect right{w, 0, window->w - w, window->h};
    const SDL_Rect below{0, h, w, window->h - h};
    if (right.w > 0) SDL_FillRect(window, &right, black);
    if (below.h > 0) SDL_FillRect(window, &below, black);
}

// The frame moves out of the window's pixels into pixels of its own, which
// a resize is about to take away.
void keep_frame_apart(Canvas& canvas) {
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> kept(SDL_DuplicateSurface(canvas.frame),
                                                                    SDL_FreeSurface);
    if (!kept) fail("cannot keep the frame");
    canvas.reset(kept->w, kept->h);
    copy_pixels(kept.get(), canvas.frame, kept->w, kept->h);
}

void present_window_surface(Game& game) {
    Display& d = game.display;
    Canvas& canvas = game.canvas;
    if (d.surface && canvas.frame->pixels == d.surface->pixels) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(d.window, &w, &h);
        if (w == d.surface->w && h == d.surface->h && SDL_UpdateWindowSurface(d.window) == 0) return;
        // The window has changed size: asking for its new surface frees the old pixels.
        keep_frame_apart(canvas);
    }
    d.surface = SDL_GetWindowSurface(d.window);
    if (!d.surface) return;  // nothing to show in now (out of memory): the next frame tries again
    show_in(canvas.frame, d.surface);
    // From the next frame on the frame is drawn straight into the window's pixels.
    if (d.surface->w == canvas.frame->w && d.surface->h == canvas.frame->h && drawable_in_place(d.surface)) {
        canvas.reset(d.surface->w, d.surface->h, d.surface->pixels, d.surface->pitch);
        prepare_aircraft_textures(canvas, game.plane_pictures);
    }
    SDL_UpdateWindowSurface(d.window);
}

// The window shown black once while the game starts. The first frame in
// a large window would otherwise pay for its pixels being touched for the
// first time, in the game and in the window system: at 3840x2880 under Xvfb,
// half a second on a busy machine.
void show_black(Display& d) {
    SDL_FillRect(d.surface, nullptr, SDL_MapRGB(d.surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(d.window);
}

// The streaming texture for a frame of this size: as much of it as the
// renderer's textures can hold. Made again only when that size changes.
void fit_texture(Display& d, int frame_w, int frame_h) {
    const int w = d.max_texture_w > 0 ? std::min(frame_w, d.max_texture_w) : frame_w;
    const int h = d.max_texture_h > 0 ? std::min(frame_h, d.max_texture_h) : frame_h;
    if (d.texture && d.texture_w == w && d.texture_h == h) return;
    if (d.texture) SDL_DestroyTexture(d.texture);
    d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!d.texture) fail("cannot show the frame");
    d.texture_w = w;
    d.texture_h = h;
}

// The texture way's black start, for the same reason as the window
// surface's: the texture for the window's first frame is made, filled and
// shown once while the game starts, so that the first frame does not pay
// for its first upload.
void show_black_texture(Display& d) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d.window, &w, &h);
    if (w <= 0 || h <= 0) return;
    fit_texture(d, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(d.texture, nullptr, &pixels, &pitch) != 0) return;  // shown black by the first frame anyway
    for (int y = 0; y < d.texture_h; ++y)
        std::memset(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                    static_cast<std::size_t>(d.texture_w) * 4);
    SDL_UnlockTexture(d.texture);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    SDL_RenderPresent(d.renderer);
}

void present_texture(Display& d, const SDL_Surface* frame) {
    fit_texture(d, frame->w, frame->h);
    const int w = d.texture_w;
    const int h = d.texture_h;
    SDL_UpdateTexture(d.texture, nullptr, frame->pixels, frame->pitch);
    if (w == frame->w && h == frame->h) {
        // Copied over the whole window: nothing to clear first.
        SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    } else {
        const SDL_Rect part{0, 0, w, h};
        SDL_RenderClear(d.renderer);
        SDL_RenderCopy(d.renderer, d.texture, nullptr, &part);
    }
    SDL_RenderPresent(d.renderer);
}

}  // namespace

void start_presenting(Display& d, PresentWay asked) {
    if (asked != PresentWay::window_surface) {
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED);
        if (!d.renderer && asked == PresentWay::texture)
            d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info{};
    std::string gl;
    if (d.renderer) {
        if (SDL_GetRendererInfo(d.renderer, &info) != 0) fail("cannot read the renderer");
        gl = gl_renderer();
        d.offered = "SDL's renderer: " + describe(info, gl);
    } else {
        d.offered = asked == PresentWay::window_surface ? "SDL's renderer: not asked for" : "SDL's renderer: none";
    }
    const bool texture =
        asked == PresentWay::texture || (asked == PresentWay::choose && d.renderer && !draws_on_cpu(info, gl));
    if (!texture) {
        if (d.renderer) SDL_DestroyRenderer(d.renderer);
        d.renderer = nullptr;
        // The window's own pixels, handed to the window system as they are
        // (SDL would otherwise put an OpenGL texture behind them). A setting
        // of the player's in the environment wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d.surface = SDL_GetWindowSurface(d.window);
        if (d.surface) {
            show_black(d);
            d.way = PresentWay::window_surface;
            d.offered += std::string("; frames through the window surface (") +
                         SDL_GetPixelFormatName(d.surface->format->format) + ", " +
                         (drawable_in_place(d.surface) ? "drawn in place" : "copied in") + ")";
            return;
        }
        if (asked == PresentWay::window_surface) fail("cannot draw into the window surface");
        // A desktop whose windows have no surface of their own (Wayland): the renderer after all.
        d.renderer = SDL_CreateRenderer(d.window, -1, 0);
        if (d.renderer && SDL_GetRendererInfo(d.renderer, &info) != 0) fail("cannot read the renderer");
    }
    if (!d.renderer) fail("cannot draw into the window");
    d.way = PresentWay::texture;
    d.max_texture_w = info.max_texture_width;
    d.max_texture_h = info.max_texture_height;
    d.offered += "; frames through a streaming texture";
    show_black_texture(d);
}

void make_frame(Game& game, int w, int h) {
    Display& d = game.display;
    Canvas& canvas = game.canvas;
    if (d.window && d.way == PresentWay::window_surface) {
        // Asking for the surface of a resized window frees its old pixels.
        canvas.release();
        d.surface = SDL_GetWindowSurface(d.window);
        if (d.surface && d.surface->w == w && d.surface->h == h && drawable_in_place(d.surface)) {
            canvas.reset(w, h, d.surface->pixels, d.surface->pitch);
            return;
        }
    }
    canvas.reset(w, h);
}

void present(Game& game) {
    Display& d = game.display;
    if (!d.window || !game.canvas.ready()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    if (d.way == PresentWay::texture)
        present_texture(d, game.canvas.frame);
    else
        present_window_surface(game);
    d.present_ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1e3 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
}
