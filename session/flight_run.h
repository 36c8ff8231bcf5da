#pragma once

// The run of flights the game flies with the keys, one after another (R on
// an end screen flies again): each flight's recordings, `--record`'s and a
// challenge's own in the scores folder, and the landing kept and placed
// there the moment the flight ends. No window is needed: the game's loop
// and the tests drive it alike.
//
// For each flight: begin_flight before its first frame; record_inputs
// before each frame and record_outcome after it; keep_landing at its end,
// with the report's score (the frame asks through Game::placement, so the
// landing is kept before its end screen shows); end_flight once the
// flight's loop is left; next_flight before another.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/flight.h"
#include "flight/controls.h"
#include "practice/score_table.h"
#include "script/flight_recorder.h"
#include "script/window_event.h"
#include "session/options.h"

struct Challenge;

// A challenge flight recorded into the scores folder, to be kept there when
// the landing is among the best.
struct KeptLanding {
    std::string folder;
    ScoreEntry entry;
    FlightRecorder recorder;
    bool kept = false;  // the table has been asked to keep it
};

struct FlightRun {
    std::optional<std::string> record;  // --record FILE: the first flight's recording
    bool keep_landings = false;         // a challenge flown without --no-save, in its own weather
    std::optional<WeatherSettings> weather;  // --weather, --wind, --gusts
    const Challenge* challenge = nullptr;
    int flight = 1;  // the flight's number in the run
    std::unique_ptr<FlightRecorder> recorder = std::make_unique<FlightRecorder>();  // --record's
    std::unique_ptr<KeptLanding> kept;  // this flight's, when its landing may be kept
    // Why this flight's landing is not kept, for its report: gone back in, or
    // taken over from a recording. Empty for a flight flown straight.
    std::string not_kept;
};

inline constexpr const char* REWOUND_LINE = "Flown with a rewind: not kept";
inline constexpr const char* TAKEN_OVER_LINE = "Taken over from a recording: not kept";

// The flight is no longer one to keep among the best (`why` is its report's
// line): its recording in the scores folder is dropped.
void keep_no_landing(FlightRun& run, const std::string& why);

// A run for these options. With --record the recording is begun at once,
// so an unwritable path is said before a window opens. Throws
// std::runtime_error when it cannot be.
FlightRun open_run(const GameOptions& options, const Challenge* challenge);

// The start of a flight: the start lines of its recordings (the seed, the
// target altitude, the window and a challenge's name), and the challenge's
// own recording in the scores folder. A scores folder that cannot be used
// costs only the keeping, with one line on standard error.
void begin_flight(FlightRun& run, const Flight& flight);

// A frame about to be flown: its frame time, keys and window events.
void record_inputs(FlightRun& run, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events);

// The frame just flown: the recordings keep the flight's state safe.
void record_outcome(FlightRun& run, const Flight& flight);

// The flight has ended with a landing scoring `score` (0: a crash, or no
// landing to keep): its recording finished and the landing kept among the
// best when it places. Returns the report's line, "Placed 1st of 3" or
// "Not among the best 10"; empty when nothing was kept; the flight's
// `not_kept` line when it is not one to keep.
std::string keep_landing(FlightRun& run, const Flight& flight, int score);

// The flight's loop has been left: --record's recording finished with the
// flight's state.
void end_flight(FlightRun& run, const Flight& flight);

// Another flight: with --record, a new recording at the first free retry
// name (never over a file).
void next_flight(FlightRun& run);

// After a failure: the frames flown so far kept in --record's recording,
// without a closing state.
void keep_flown_frames(FlightRun& run);

// The recording --ghost names: a file, or with "best" the best kept landing
// of `challenge`. Throws UnreadableScript when there is none.
std::string ghost_path(const std::string& asked, const std::optional<std::string>& challenge);
