#include "app/flight_loop.h"

#include "app/display_errors.h"
#include "app/flight_rewind.h"
#include "app/pause.h"
#include "app/pause_menu.h"
#include "app/window_mode.h"
#include "frame/game_state.h"
#include "app/audio_device.h"

FrameResult fly_frame(Game& game, FlightRun& run, const LoopInput& input) {
    if (input.asked.assist) game.assist = !game.assist;
    if (input.asked.mute && game.sound) toggle_mute(*game.sound);
    desktop_requests(game, input.asked);
    if (game.flight.frame == 0) start_history(game.flown, live_flight(game));
    const std::vector<WindowEvent>* events = &input.events;
    std::vector<WindowEvent> after_rewind;
    if (input.asked.rewinds > 0) {
        after_rewind = input.events;
        rewind_flight(game, run, input.asked.rewinds, after_rewind);
        events = &after_rewind;
    }
    const int dt_ms = flown_frame_ms(input.measured_ms);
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
        if (display_gone()) input.events.push_back({WindowEvent::Kind::close});
        input.keys = read_held_keys(pads, game.key_codes);
        if (fly_frame(game, run, input) == FrameResult::closed) break;
        input.events.clear();
        // A pause falls between two frames: no frame runs while it lasts,
        // and the first one after it does not count the paused time.
        if (game.run && input.asked.menu && !input.asked.pause && !input.asked.help) {
            if (game.sound) pause_sound(*game.sound, true);
            const PauseMenuEnd end = hold_pause_menu(game, pads, input.events);
            if (game.sound) pause_sound(*game.sound, false);
            if (end == PauseMenuEnd::closed || end == PauseMenuEnd::quit) break;
            if (end == PauseMenuEnd::restart) {
                // As R on an end screen: the game loop starts a new flight.
                game.retry = game.can_retry;
                break;
            }
            limiter.restart();
        }
        if (game.run && (input.asked.pause || input.asked.help)) {
            if (game.sound) pause_sound(*game.sound, true);
            if (!hold_paused(game, pads, input.asked.help && !input.asked.pause, input.events)) break;
            if (game.sound) pause_sound(*game.sound, false);
            limiter.restart();
        }
    }
}
