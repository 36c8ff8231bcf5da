#pragma once

// A recording played back and forth: the state the game's frame steps and
// reads, flown without drawing to any frame from the nearest snapshot.
//
// The invariant the tests guard: the state after frame N reached from any
// snapshot is bit for bit the state after frame N flown from the start, as
// the game's frame flies it (the same step_flight, the ghost, the landing
// track and the sound's cues), so the frame drawn from it is the replay
// tool's frame N.

#include <cstdint>
#include <optional>

#include "aids/sound_cues.h"
#include "core/flight.h"
#include "core/flight_step.h"
#include "practice/ghost_track.h"
#include "practice/landing_report.h"
#include "replay_player/played_script.h"
#include "replay_player/snapshots.h"
#include "replay_player/timeline.h"

// How far a ghost has flown: all of GhostFlight but its script.
struct GhostPlace {
    Flight flight;
    std::size_t run = 0;
    std::int64_t in_run = 0;
    bool over = false;
    std::optional<GhostPoint> last;
    int last_dt_ms = 0;
};

// The whole state a frame leaves for the next and for its drawing.
struct PlayedState {
    Flight flight;
    FlightStep step;
    LandingTrack landing;
    SoundCues cues;
    std::optional<GhostPlace> ghost;
};

// The game's own state, where the frame steps it.
struct LiveFlight {
    Flight& flight;
    FlightStep& step;
    LandingTrack& landing;
    SoundCues& cues;
    GhostFlight* ghost = nullptr;  // none without --ghost
};

PlayedState take_state(const LiveFlight& live);
// A state's memory, its heap included: what a snapshot of it costs.
std::size_t state_bytes(const PlayedState& state);
void put_state(const PlayedState& state, LiveFlight& live);

// A frame's rules as the game's frame runs them, without drawing: the step,
// the ghost flown to the same time, the landing track and the sound's cues.
void fly_unseen(LiveFlight& live, const FrameInput& input);

struct RecordingPlayer {
    PlayedScript script;
    Snapshots<PlayedState> snapshots;
    Timeline timeline;
    // The last frame there is to show: the one that ends the flight, else the script's last.
    std::int64_t last_frame = 0;
};

// Flies the whole script from the state `live` starts in (frame 0), keeping
// snapshots and the timeline's events, and stops at the frame that ends the
// flight; `live` is left at the start again.
void survey(RecordingPlayer& player, LiveFlight& live);

// Sets `live` to the state after `frame` (0 to last_frame): from `live`
// itself when it stands at or before it and no farther than a snapshot,
// else from the nearest snapshot, then flown on unseen.
void fly_to(RecordingPlayer& player, LiveFlight& live, std::int64_t frame);

// A flight flown by hand, kept to go back in (Backspace) as it is flown:
// its frames' inputs and snapshots, as a recording's player keeps them.
// Before its first frame, `start_history`; after each frame flown,
// `remember_frame`; `go_back` returns the flight to an earlier frame, and
// what was flown after it is forgotten.
void start_history(RecordingPlayer& flown, const LiveFlight& live);
void remember_frame(RecordingPlayer& flown, const FrameInput& input, const LiveFlight& live);
// remember_frame in two halves: the frame's input before it is flown (a
// frame's end screen may want to look back at it), its state after.
void note_frame(RecordingPlayer& flown, const FrameInput& input);
void keep_frame(RecordingPlayer& flown, const LiveFlight& live);

// Sets `live` to the state after the last frame ended `seconds` before the
// end of the last frame flown (the start at the most); the frames after it
// are forgotten. Returns that frame.
std::int64_t go_back(RecordingPlayer& flown, LiveFlight& live, double seconds);
// The frame go_back goes back to.
std::int64_t frame_back(const RecordingPlayer& flown, double seconds);

// Forgets the frames after `frame` (the flight goes on by hand from there).
void forget_after(RecordingPlayer& flown, std::int64_t frame);

// The speeds, as powers of two: 1/8 to 16 times.
inline constexpr int SLOWEST_SPEED = -3;
inline constexpr int FASTEST_SPEED = 4;
double speed_factor(int speed);

// Seeks: the frame `seconds` after (or before) the end of `frame`, within 1
// to last_frame; the last 30 s; a point of the timeline (0 to 1).
inline constexpr std::int64_t LAST_PART_MS = 30000;
std::int64_t frame_after_seconds(const RecordingPlayer& player, std::int64_t frame, double seconds);
std::int64_t last_part_frame(const RecordingPlayer& player);
std::int64_t frame_at_fraction(const RecordingPlayer& player, double fraction);

// The flight's time at the end of the last frame shown, ms.
std::int64_t played_ms(const RecordingPlayer& player);
