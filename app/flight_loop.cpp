/*
 * Runs flights one after another and passes each frame's input to the recording, the rewind
 * history and the flight itself. fly_run prepares a flight and hands it to a flyer, by default
 * fly, which loops over fly_frame and holds pauses between frames. The loops talk through flags in
 * Game: run ends the frame loop, quit marks a close, and retry makes fly_run start another flight.
 */
#include "app/flight_loop.h"

#include "app/display_errors.h"
#include "app/flight_rewind.h"
#include "app/pause.h"
#include "app/pause_menu.h"
#include "app/watch_landing.h"
#include "app/window_mode.h"
#include "frame/game_state.h"
#include "app/audio_device.h"
#include "core/challenge_start.h"
#include "frame/screen.h"
#include "script/flight_recorder.h"

#include <cstdio>
#include <exception>
#include <string>

FrameResult fly_frame(Game& game, FlightRun& run, const LoopInput& input) {
    if (input.asked.assist) game.assist = !game.assist;
    if (input.asked.mute && game.sound) toggle_mute(*game.sound);
    desktop_requests(game, input.asked);
    // Taken before the first frame changes anything, so a rewind can reach the flight's start.
    if (game.flight.frame == 0) start_history(game.flown, live_flight(game));
    const std::vector<WindowEvent>* events = &input.events;
    // A rewind may add a resize, so it works on a copy and the caller's input stays as read.
    std::vector<WindowEvent> after_rewind;
    if (input.asked.rewinds > 0) {
        after_rewind = input.events;
        rewind_flight(game, run, input.asked.rewinds, after_rewind);
        events = &after_rewind;
    }
    const int dt_ms = flown_frame_ms(input.measured_ms);
    // The same time, keys and events go to the recording, the history and the flight, after any
    // rewind has cut the first two. Different values here would make a replay drift from what was
    // flown.
    record_inputs(run, dt_ms, input.keys, *events);
    note_flown_frame(game, dt_ms, input.keys, *events);
    const FrameResult result = run_frame(game, dt_ms, input.keys, *events);
    record_outcome(run, game.flight);
    keep_flown_frame(game);
    return result;
}

void fly(Game& game, FrameLimiter& limiter, FlightRun& run) {
    start_gamepads();
    Gamepads pads;
    LoopInput input;
    input.events.reserve(8);
    while (game.run) {
        input.measured_ms = limiter.tick();
        input.asked = poll_input(pads, input.events, game.key_codes);
        // Added on every pass while the display is gone, so the frame sees a close even if the
        // pushed request was used up elsewhere.
        if (display_gone()) input.events.push_back({WindowEvent::Kind::close});
        input.keys = read_held_keys(pads, game.key_codes);
        if (fly_frame(game, run, input) == FrameResult::closed) {
            game.quit = true;
            break;
        }
        // Cleared before a pause rather than after it, so events the pause leaves in the list are
        // not lost here.
        input.events.clear();
        // A pause falls between two frames: no frame runs while it lasts,
        // and the first one after it does not count the paused time.
        if (game.run && input.asked.menu && !input.asked.pause && !input.asked.help) {
            if (game.sound) pause_sound(*game.sound, true);
            const PauseMenuEnd end = hold_pause_menu(game, pads, input.events);
            if (game.sound) pause_sound(*game.sound, false);
            if (end == PauseMenuEnd::closed || end == PauseMenuEnd::quit) {
                game.quit = true;
                break;
            }
            // quit and retry are left alone, so fly_run simply ends its loop unless a retry was
            // already set.
            if (end == PauseMenuEnd::main_menu) break;
            if (end == PauseMenuEnd::restart) {
                // As R on an end screen: the game loop starts a new flight.
                game.retry = game.can_retry;
                break;
            }
            limiter.restart();
        }
        if (game.run && (input.asked.pause || input.asked.help)) {
            if (game.sound) pause_sound(*game.sound, true);
            if (!hold_paused(game, pads, input.asked.help && !input.asked.pause, input.events)) {
                game.quit = true;
                break;
            }
            if (game.sound) pause_sound(*game.sound, false);
            limiter.restart();
        }
    }
}

void finish_after_lost_display(void* recorder) {
    // With the display lost the game cannot go on: the frames recorded so far are the flight.
    auto& flight = *static_cast<FlightRecorder*>(recorder);
    // Without an open file there is no recording to finish.
    if (!flight.file) return;
    try {
        finish_recording(flight, "the connection to the display was lost after frame " + std::to_string(flight.frames));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
    }
}

void fly_run(Game& game, FrameLimiter& limiter, FlightRun& run, const FlightFlyer& fly_one) {
    const Challenge* challenge = run.challenge;
    game.can_retry = true;
    game.watch_landing = watch_landing;
    for (;;) {
        if (challenge) start_challenge(game.flight, *challenge);
        start_weather(game.flight, run.weather);
        // Comes after the challenge and weather are applied, so it receives the flight as it will
        // be flown.
        begin_flight(run, game.flight);
        // The landing is kept the moment the flight ends, before its end screen.
        game.placement = [&run, &game](int score) { return keep_landing(run, game.flight, score); };
        fly_one(game, limiter, run);
        end_flight(run, game.flight);
        game.placement = nullptr;  // it keeps into this run's recordings
        if (!game.retry) break;
        restart_game(game);
        // Keeps the time spent on the end screen out of the next flight's first frame.
        limiter.restart();
        next_flight(run);
        // The handler holds a bare pointer, so it is set again to the recorder the run has after
        // next_flight.
        on_lost_display(finish_after_lost_display, run.recorder.get());
    }
}
