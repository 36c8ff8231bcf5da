// A flight script keeps only the last of several `resize` lines before a
// frame. That is sound only while a frame's resizes leave the game as the
// last of them alone would: this flies the same flight with several resizes
// in a frame and with the last alone, and compares every frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "frame/game_state.h"
#include "render_fixture.h"

namespace {

using Resizes = std::vector<WindowEvent>;

WindowEvent resize(int w, int h) { return {WindowEvent::Kind::resize, w, h}; }

bool same_frame(const Game& a, const Game& b) {
    const SDL_Surface* x = a.canvas.frame;
    const SDL_Surface* y = b.canvas.frame;
    if (x->w != y->w || x->h != y->h) return false;
    for (int row = 0; row < x->h; ++row)
        if (std::memcmp(static_cast<const char*>(x->pixels) + std::ptrdiff_t{row} * x->pitch,
                        static_cast<const char*>(y->pixels) + std::ptrdiff_t{row} * y->pitch,
                        static_cast<std::size_t>(x->w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(ResizeMerge, SeveralResizesInAFrameDrawAsTheLastAlone) {
    // At frame 1 and in flight (frame 400, past the take-off): larger,
    // smaller and odd sizes before the one that stays.
    struct Case {
        long frame;
        Resizes all;
    } cases[] = {
        {1, {resize(1600, 900), resize(300, 200), resize(1000, 700)}},
        {400, {resize(64, 64), resize(2000, 1200), resize(801, 599)}},
    };
    const HeldKeys take_off = held(true, true, false, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE("resizes at frame " + std::to_string(c.frame));
        auto several = start_headless_game(960, 720, 7);
        auto last = start_headless_game(960, 720, 7);
        for (long frame = 1; frame <= c.frame + 60; ++frame) {
            const bool now = frame == c.frame;
            run_frame(*several, 17, take_off, now ? c.all : Resizes{});
            run_frame(*last, 17, take_off, now ? Resizes{c.all.back()} : Resizes{});
            if (frame < c.frame) continue;
            ASSERT_EQ(several->flight.plane->position, last->flight.plane->position) << frame;
            ASSERT_EQ(several->flight.plane->altitude, last->flight.plane->altitude) << frame;
            ASSERT_EQ(several->flight.clouds.size(), last->flight.clouds.size()) << frame;
            ASSERT_TRUE(same_frame(*several, *last)) << "frame " << frame;
        }
    }
}
