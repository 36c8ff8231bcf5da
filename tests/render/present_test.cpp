// Frames presented through the window surface under SDL's dummy driver (a
// window with pixels of its own, no renderer): they are drawn straight into
// the window's pixels and come out as the headless frames of the same
// flight, pixel for pixel, turned aircraft included, also after resizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "frame/present.h"
#include "app/startup.h"
#include "render_fixture.h"

namespace {

std::unique_ptr<Game> start_windowed_game(int w, int h, std::uint64_t seed, PresentWay way) {
    start_headless_game(w, h, seed);  // enters the image folder
    auto game = std::make_unique<Game>();
    StartOptions options;
    options.size_from_desktop = false;
    options.W = w;
    options.H = h;
    options.seed = seed;
    options.present = way;
    start_up(*game, options);
    finish_start_up(*game);
    return game;
}

// The RGB of a pixel of a 32-bit picture, whatever its layout.
Rgb rgb_at(const SDL_Surface* s, int x, int y) {
    const Uint32 value = pixel_line(s, y)[x];
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// The count of pixels of the window's surface that differ from the frame
// (inside the frame) or from black (beyond it).
long differences(SDL_Surface* window, const SDL_Surface* frame) {
    long count = 0;
    for (int y = 0; y < window->h; ++y)
        for (int x = 0; x < window->w; ++x) {
            const Rgb shown = rgb_at(window, x, y);
            const Rgb expected = x < frame->w && y < frame->h ? rgb_at(frame, x, y) : Rgb{0, 0, 0};
            count += shown.r != expected.r || shown.g != expected.g || shown.b != expected.b;
        }
    return count;
}

struct Step {
    long frames;
    HeldKeys keys;
    int w = 0;  // a resize before these frames, when not 0
    int h = 0;
};

TEST(Present, WindowSurfaceShowsTheHeadlessFramesDrawnInPlace) {
    auto shown = start_windowed_game(640, 480, 7, PresentWay::choose);
    ASSERT_EQ(shown->display.way, PresentWay::window_surface) << shown->display.offered;
    auto headless = start_headless_game(640, 480, 7);

    // Thrust and the nose up, so the aircraft is turned while it rolls; then
    // a smaller and a larger window.
    const std::vector<Step> steps = {{40, held(true, true, false, false, false)},
                                     {60, held(true, false, true, false, false)},
                                     {20, held(true, false, false, false, false), 500, 360},
                                     {20, held(false, false, true, false, false), 720, 520}};
    for (const Step& step : steps) {
        std::vector<WindowEvent> events;
        if (step.w > 0) {
            SDL_SetWindowSize(shown->display.window, step.w, step.h);
            events.push_back({WindowEvent::Kind::resize, step.w, step.h});
        }
        for (long n = 0; n < step.frames; ++n) {
            run_frame(*shown, 17, step.keys, n == 0 ? events : std::vector<WindowEvent>{});
            run_frame(*headless, 17, step.keys, n == 0 ? events : std::vector<WindowEvent>{});
        }
        SDL_Surface* window = SDL_GetWindowSurface(shown->display.window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shown->canvas.frame->pixels, window->pixels) << "the frame is not drawn in the window's pixels";
        EXPECT_EQ(differences(window, headless->canvas.frame), 0) << "after " << shown->flight.frame << " frames";
    }
    EXPECT_NE(shown->flight.plane->pitch, 0.0);
}

TEST(Present, AWindowResizedUnderTheFrameShowsItAtTheTopLeft) {
    auto shown = start_windowed_game(400, 300, 3, PresentWay::window_surface);
    auto headless = start_headless_game(400, 300, 3);
    fly(*shown, 30, held(true, false, true, false, false));
    fly(*headless, 30, held(true, false, true, false, false));
    // As while paused or on the end screen: the window changes size, the
    // game's frame stays until the next frame makes it anew.
    for (const auto& [w, h] : {std::pair{520, 260}, std::pair{300, 380}, std::pair{400, 300}}) {
        SDL_SetWindowSize(shown->display.window, w, h);
        present(*shown);
        SDL_Surface* window = SDL_GetWindowSurface(shown->display.window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(differences(window, headless->canvas.frame), 0) << w << "x" << h;
    }
    // Back at the frame's size, the next frames are drawn in place again.
    fly(*shown, 2);
    fly(*headless, 2);
    SDL_Surface* window = SDL_GetWindowSurface(shown->display.window);
    EXPECT_EQ(shown->canvas.frame->pixels, window->pixels);
    EXPECT_EQ(differences(window, headless->canvas.frame), 0);
}

TEST(Present, TextureShowsTheSameFrames) {
    auto shown = start_windowed_game(320, 240, 11, PresentWay::texture);
    ASSERT_EQ(shown->display.way, PresentWay::texture);
    auto headless = start_headless_game(320, 240, 11);
    fly(*shown, 50, held(true, true, true, false, false));
    fly(*headless, 50, held(true, true, true, false, false));
    // The software renderer SDL offers here draws into the window surface.
    SDL_Surface* window = SDL_GetWindowSurface(shown->display.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(differences(window, headless->canvas.frame), 0);
}

}  // namespace
