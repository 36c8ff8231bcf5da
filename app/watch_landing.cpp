/*
 * Replays the end of a finished flight by running its recorded frames through the game itself,
 * then restores the state saved beforehand. The saved state is taken before the rewind, and both a
 * full showing and an interrupted one reach the restore. A close request is carried out through a
 * flag.
 */
#include "app/watch_landing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/audio_device.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "frame/screen.h"

namespace {

constexpr Uint32 WAIT_MS = 2;

// Until `due` (SDL ticks); false when a key, a mouse button or a close came.
bool wait_until(Uint64 due, bool& closed) {
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) closed = true;
            // Repeats are ignored, so a key still held down does not end the showing.
            if (event.type == SDL_QUIT || event.type == SDL_MOUSEBUTTONDOWN ||
                (event.type == SDL_KEYDOWN && !event.key.repeat))
                return false;
        }
        if (SDL_GetTicks64() >= due) return true;
        SDL_Delay(WAIT_MS);
    }
}

}  // namespace

bool watch_landing(Game& game) {
    RecordingPlayer& flown = game.flown;
    // The end frame is the end screen's own picture: the frames before it are shown.
    const std::int64_t last = flown.last_frame - 1;
    // With last at 0, the clamp below would get bounds in the wrong order, which std::clamp
    // forbids.
    if (last < 1 || flown.snapshots.kept.empty()) return true;
    LiveFlight live = live_flight(game);
    const PlayedState ended = take_state(live);
    const std::int64_t ms = end_ms(flown.script, flown.last_frame) - std::llround(WATCHED_SECONDS * 1000);
    const std::int64_t first = std::clamp<std::int64_t>(frame_at_ms(flown.script, ms) + 1, 1, last);
    if (game.sound) pause_sound(*game.sound, true);  // muted but at 1x

    fly_to(flown, live, first - 1);
    fit_screen(game);
    bool closed = false;
    Uint64 due = SDL_GetTicks64();
    std::vector<WindowEvent> events;
    for (std::int64_t frame = first; frame <= last; ++frame) {
        const FrameInput input = frame_input(flown.script, frame);
        events.clear();
        if (input.resize) events.push_back({WindowEvent::Kind::resize, input.resize->w, input.resize->h});
        run_frame(game, input.dt_ms, input.keys, events);
        // Deadlines add up from the start, so a slow frame is caught up later: 17 ms recorded adds
        // 34 ms.
        due += static_cast<Uint64>(std::llround(input.dt_ms / WATCHING_SPEED));
        if (!wait_until(due, closed)) break;
    }

    put_state(ended, live);
    // Replayed resizes may have changed the size.
    fit_screen(game);
    game.run = true;
    if (game.sound) pause_sound(*game.sound, false);
    return !closed;
}
