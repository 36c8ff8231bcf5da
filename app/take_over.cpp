/*
 * Turns a watched recording into a live flight: the played history is written into the run's
 * recorder, the window and game are set for flying, then the flight loop runs and the run is
 * closed.
 */
#include "app/take_over.h"

#include <SDL.h>

#include "app/flight_loop.h"
#include "app/watch_landing.h"
#include "core/challenges.h"
#include "frame/game_state.h"
#include "frame/screen.h"
#include "script/script_source.h"
#include "session/flight_run.h"

void fly_taken_over(Game& game, FrameLimiter& limiter, FlightRun& run, const ScriptSource& script) {
    keep_no_landing(run, TAKEN_OVER_LINE);
    if (run.record) {
        // The start as the played flight had it (its frame 0), then every frame played up to here.
        const Flight& start = game.flown.snapshots.kept.front().state.flight;
        record_start(*run.recorder, start.random.seed, start.objectives.target_altitude, static_cast<int>(start.W),
                     static_cast<int>(start.H), start.challenge ? start.challenge->name : nullptr);
        if (script.settings.weather) record_weather(*run.recorder, *script.settings.weather);
        run.recorder->weather_columns = start.weather.has_value();
        // play_recording has already dropped what lies beyond the frame shown, so the new
        // recording continues from there.
        rewrite_recording(*run.recorder, game.flown.script.runs, game.flown.script.resizes);
    }
    // Undoes the fixed size play_recording set while the script dictated the window's sizes.
    SDL_SetWindowResizable(game.display.window, SDL_TRUE);
    game.run = true;
    game.can_retry = false;
    game.watch_landing = watch_landing;
    // Captures by reference: call it only while run and game both live.
    game.placement = [&run, &game](int score) { return keep_landing(run, game.flight, score); };
    limiter.restart();
    fly(game, limiter, run);
    end_flight(run, game.flight);
}
