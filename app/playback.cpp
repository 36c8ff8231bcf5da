#include "app/playback.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "frame/frame.h"
#include "frame/game_state.h"
#include "files/bounded_read.h"
#include "script/printable.h"

namespace {

// The longest a close request waits during a long recorded frame.
constexpr std::uint64_t CLOSE_CHECK_MS = 50;

std::string cannot(const char* what, const std::string& name, int error) {
    return std::string("flightsim: cannot ") + what + " the flight script \"" + printable(name) +
           "\": " + (error ? std::strerror(error) : "unknown error");
}

// Only a close request counts; the window's own resize events are not the
// recording's, and keys act through the script.
bool close_requested() {
    SDL_Event event;
    bool close = false;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) close = true;
    return close;
}

// Waits until `due` (SDL ticks), still heeding a close request during a
// long frame; false on one. A frame that comes late moves the schedule
// instead of being made up for by a burst of short ones.
bool wait_until(std::uint64_t& due, int dt_ms) {
    std::uint64_t now = SDL_GetTicks64();
    if (now > due + static_cast<std::uint64_t>(dt_ms)) due = now;
    while (now < due) {
        SDL_Delay(static_cast<Uint32>(std::min<std::uint64_t>(due - now, CLOSE_CHECK_MS)));
        if (close_requested()) return false;
        now = SDL_GetTicks64();
    }
    return !close_requested();
}

}  // namespace

FlightScript read_flight_script(const std::string& name) {
    // Never waits on a FIFO or reads a device without end.
    const BoundedRead read = read_regular_file(name, MAX_GHOST_BYTES);
    if (read.status == ReadStatus::failed || read.status == ReadStatus::missing)
        throw UnreadableScript(cannot("open", name, read.error));
    if (read.status != ReadStatus::ok)
        throw UnreadableScript(std::string("flightsim: cannot read the flight script \"") + printable(name) +
                               "\": " + read_problem(read, MAX_GHOST_BYTES));
    std::istringstream file(read.text);
    try {
        return parse_script(file);
    } catch (const ScriptError& error) {
        throw UnreadableScript(printable(name) + ":" + std::to_string(error.line) + ": " + error.what());
    }
}

void play_script(Game& game, ScriptSource& script) {
    // The window keeps the sizes the script gives it.
    SDL_SetWindowResizable(game.display.window, SDL_FALSE);
    std::vector<WindowEvent> events;
    events.reserve(1);
    FrameRun run;
    std::optional<WindowSize> resize;
    std::uint64_t due = SDL_GetTicks64();
    while (next_run(script, run, resize)) {
        for (std::int64_t n = 0; n < run.frames; ++n) {
            due += static_cast<std::uint64_t>(run.dt_ms);
            if (!wait_until(due, run.dt_ms)) return;
            events.clear();
            if (n == 0 && resize) {
                SDL_SetWindowSize(game.display.window, resize->w, resize->h);
                events.push_back({WindowEvent::Kind::resize, resize->w, resize->h});
            }
            if (run_frame(game, run.dt_ms, run.keys, events) != FrameResult::running) return;
        }
    }
}
