// The desktop game: a window, the keyboard and the frame loop.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/asset_dir.h"
#include "game/frame.h"
#include "game/frame_limiter.h"
#include "game/game_state.h"
#include "game/options.h"
#include "game/startup.h"

namespace {

HeldKeys read_keys() {
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    // By key symbol, so the letters follow the active keyboard layout.
    auto is_held = [held](SDL_Keycode key) { return held[SDL_GetScancodeFromKey(key)] != 0; };
    HeldKeys keys;
    keys.up = is_held(SDLK_UP);
    keys.down = is_held(SDLK_DOWN);
    keys.right = is_held(SDLK_RIGHT);
    keys.left = is_held(SDLK_LEFT);
    keys.w = is_held(SDLK_w);
    keys.s = is_held(SDLK_s);
    keys.d = is_held(SDLK_d);
    keys.q = is_held(SDLK_q);
    keys.a = is_held(SDLK_a);
    return keys;
}

// Close requests and resizes in arrival order; every other event is dropped.
std::vector<WindowEvent>& poll_window_events(std::vector<WindowEvent>& events) {
    events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            events.push_back({WindowEvent::Kind::close});
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            events.push_back({WindowEvent::Kind::resize, event.window.data1, event.window.data2});
    }
    return events;
}

int play(const GameOptions& options) {
    auto game = std::make_unique<Game>();
    try {
        enter_asset_dir();
        StartOptions start;
        start.seed = options.seed;
        start_up(*game, start);
        FrameLimiter limiter(FPS);
        finish_start_up(*game);
        std::vector<WindowEvent> events;
        events.reserve(8);
        while (game->run) {
            const int dt_ms = limiter.tick();
            poll_window_events(events);
            if (run_frame(*game, dt_ms, read_keys(), events) == FrameResult::closed) break;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        game.reset();
        shut_down_graphics();
        return 1;
    }
    game.reset();
    shut_down_graphics();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is settled before SDL starts, so --help and a usage
    // error need no display.
    GameOptions options;
    try {
        options = parse_game_options(argc, argv);
    } catch (const OptionError& error) {
        std::fprintf(stderr, "flightsim: %s\n%s\n", error.what(), GAME_USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(game_help().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("flightsim " FLIGHTSIM_VERSION);
        return 0;
    }
    return play(options);
}
