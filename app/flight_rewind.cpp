/*
 * Keeps what a flight needs to go back in time, and takes it back on request. note_flown_frame and
 * keep_flown_frame must bracket each flown frame, input first and state after. rewind_flight cuts
 * the recording before it touches the live flight, then brings the screen, window size and notice
 * into line.
 */
#include "app/flight_rewind.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "frame/game_state.h"
#include "frame/screen.h"
#include "hud/player_bar.h"
#include "session/flight_run.h"

namespace {

constexpr long NOTICE_FRAMES = 90;

// The last resize of a frame wins, and sizes that are not positive are skipped; with none left the
// result is empty.
std::optional<WindowSize> last_resize(const std::vector<WindowEvent>& events) {
    std::optional<WindowSize> size;
    for (const WindowEvent& event : events)
        if (event.kind == WindowEvent::Kind::resize && event.w > 0 && event.h > 0) size = WindowSize{event.w, event.h};
    return size;
}

}  // namespace

void note_flown_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    note_frame(game.flown, FrameInput{dt_ms, keys, last_resize(events)});
}

void keep_flown_frame(Game& game) { keep_frame(game.flown, live_flight(game)); }

void rewind_flight(Game& game, FlightRun& run, int presses, std::vector<WindowEvent>& events) {
    if (game.flown.snapshots.kept.empty()) return;
    const double seconds = REWIND_SECONDS * presses;
    // The recording first: when it cannot be written anew, the flight goes on as it was.
    if (run.record) {
        // The cut is made on a copy, so a failed write leaves the history whole.
        PlayedScript kept = game.flown.script;
        cut_script(kept, frame_back(game.flown, seconds));
        try {
            rewrite_recording(*run.recorder, kept.runs, kept.resizes);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "flightsim: cannot go back: %s\n", error.what());
            return;
        }
    }
    LiveFlight live = live_flight(game);
    const std::int64_t frame = go_back(game.flown, live, seconds);
    // A reason already given for not keeping the landing stays.
    if (run.not_kept.empty()) keep_no_landing(run, REWOUND_LINE);
    fit_screen(game);
    if (game.display.window) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(game.display.window, &w, &h);
        // Put first, so a resize the player made in this same frame comes later and wins.
        if (w > 0 && h > 0 && (w != static_cast<int>(game.flight.W) || h != static_cast<int>(game.flight.H)))
            events.insert(events.begin(), WindowEvent{WindowEvent::Kind::resize, std::min(w, MAX_WINDOW_SIDE),
                                                      std::min(h, MAX_WINDOW_SIDE)});
    }
    game.notice = "Back to " + played_time(end_ms(game.flown.script, frame));
    game.notice_until = game.flight.frame + NOTICE_FRAMES;
}
