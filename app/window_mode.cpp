/*
 * Carries out the fullscreen and screenshot requests gathered from the keys, and passes a finished
 * screenshot's line on to the game's notice, timed in flight frames.
 */
#include "app/window_mode.h"

#include <SDL.h>

#include <cstdio>

#include "frame/game_state.h"
#include "app/input.h"
#include "frame/screenshot.h"
#include "script/printable.h"

namespace {

// How long a screenshot's line stays over the frames.
constexpr long NOTICE_FRAMES = 3 * FPS;

}  // namespace

void set_fullscreen(Game& game, bool on) {
    if (!game.display.window) return;
    if (SDL_SetWindowFullscreen(game.display.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::fprintf(stderr, "flightsim: cannot %s fullscreen: %s\n", on ? "go" : "leave",
                     printable(SDL_GetError()).c_str());
}

bool is_fullscreen(const Game& game) {
    // The desktop flag includes the bit of plain fullscreen, so the whole mask is compared; a
    // nonzero test would accept either mode. Without a window the answer is false.
    return game.display.window &&
           (SDL_GetWindowFlags(game.display.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void desktop_requests(Game& game, const Requests& asked) {
    if (asked.fullscreen) set_fullscreen(game, !is_fullscreen(game));
    if (asked.screenshot && game.drawing) take_screenshot(game.screenshots, game.canvas.frame);
    if (const auto line = screenshot_said(game.screenshots)) {
        // Lines with another beginning also go to stderr, so they outlast the notice.
        if (line->rfind("Screenshot: ", 0) != 0) std::fprintf(stderr, "flightsim: %s\n", line->c_str());
        game.notice = *line;
        // Counted in frames: a line that comes at frame 1000 gets the limit 1000 + 3 * FPS.
        game.notice_until = game.flight.frame + NOTICE_FRAMES;
    }
}
