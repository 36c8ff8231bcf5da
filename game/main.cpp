// The desktop game: a window, the keyboard and gamepads, and the frame loop.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/asset_dir.h"
#include "game/flight_recorder.h"
#include "game/frame.h"
#include "game/frame_limiter.h"
#include "game/game_state.h"
#include "game/input.h"
#include "game/options.h"
#include "game/pause.h"
#include "game/playback.h"
#include "game/quit_signals.h"
#include "game/startup.h"

namespace {

// After a failure the frames flown so far are still worth keeping, without a closing state.
void keep_flown_frames(FlightRecorder& recorder) {
    if (!recorder.file || recorder.frames == 0) return;
    try {
        finish_recording(recorder, std::nullopt);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
    }
}

// The frame loop of a flight flown with the keys and gamepads, recorded when asked.
void fly(Game& game, FrameLimiter& limiter, FlightRecorder* recorder) {
    start_gamepads();
    Gamepads pads;
    std::vector<WindowEvent> events;
    events.reserve(8);
    while (game.run) {
        const int dt_ms = limiter.tick();
        const Requests asked = poll_input(pads, events);
        if (asked.assist) game.assist = !game.assist;
        const HeldKeys keys = read_held_keys(pads);
        const FrameResult result = run_frame(game, dt_ms, keys, events);
        if (recorder) record_game_frame(*recorder, dt_ms, keys, events);
        if (result == FrameResult::closed) break;
        events.clear();
        // A pause falls between two frames: no frame runs while it lasts,
        // and the first one after it does not count the paused time.
        if (game.run && (asked.pause || asked.help)) {
            if (!hold_paused(game, pads, asked.help && !asked.pause, events)) break;
            limiter.restart();
        }
    }
}

int play(const GameOptions& options, ScriptSource* script) {
    auto game = std::make_unique<Game>();
    FlightRecorder recorder;
    try {
        // Before anything else, so an unwritable path is said at once.
        if (options.record) start_recording(recorder, *options.record);
        enter_asset_dir();
        StartOptions start;
        start.seed = script ? script->settings.seed : options.seed;
        if (script && script->settings.window) {
            start.size_from_desktop = false;
            start.W = script->settings.window->w;
            start.H = script->settings.window->h;
        }
        start_up(*game, start);
        FrameLimiter limiter(FPS);
        finish_start_up(*game);
        game->assist = options.assist;
        if (script) {
            // As in flightsim-replay: a scripted target replaces the drawn one.
            if (script->settings.target) game->objectives = make_objectives(*script->settings.target);
            play_script(*game, *script);
        } else if (options.record) {
            record_start(recorder, game->random.seed, game->objectives.target_altitude, static_cast<int>(game->W),
                         static_cast<int>(game->H));
            fly(*game, limiter, &recorder);
            finish_recording(recorder, final_state(recorder, *game->plane, game->objectives, game->end));
        } else {
            fly(*game, limiter, nullptr);
        }
    } catch (const UnreadableScript& error) {
        // The script changed since it was checked.
        std::fprintf(stderr, "%s\n", error.what());
        game.reset();
        shut_down_graphics();
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        keep_flown_frames(recorder);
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
    catch_quit_signals();
    // The command line is settled before SDL starts, so --help and a usage
    // error need no display.
    GameOptions options;
    try {
        options = parse_game_options(argc, argv);
    } catch (const UsageError& error) {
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
    // A script is checked to its end before any window opens, so a bad one is said at once.
    ScriptSource script;
    try {
        if (options.play) open_script(script, *options.play, "flightsim", false);
    } catch (const UnreadableScript& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        return 1;
    }
    return play(options, options.play ? &script : nullptr);
}
