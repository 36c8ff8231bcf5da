/*
 * Steps a flight without drawing it and moves it between frames by restoring a snapshot and
 * stepping on from there. One player structure serves two uses: a survey runs a finished script
 * once to fill the snapshots and timeline, while a flight flown by hand adds its inputs and
 * snapshots frame by frame. Both then go through the same seek, which writes into the game's own
 * objects through the references in the live state. Seeks by time turn milliseconds into a frame
 * with the script, then clamp it to the frames there are.
 */
#include "replay_player/played_flight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "script/window_event.h"

namespace {

GhostPlace ghost_place(const GhostFlight& ghost) {
    return {ghost.flight, ghost.run, ghost.in_run, ghost.over, ghost.last, ghost.last_dt_ms};
}

// The script stays as it is in the ghost: only the progress through it is put back.
void put_ghost_place(const GhostPlace& place, GhostFlight& ghost) {
    ghost.flight = place.flight;
    ghost.run = place.run;
    ghost.in_run = place.in_run;
    ghost.over = place.over;
    ghost.last = place.last;
    ghost.last_dt_ms = place.last_dt_ms;
}

// The lower bound is 1 unless there are no frames: with last_frame 0 both bounds are 0, so the
// bounds given to std::clamp never cross.
std::int64_t clamp_frame(const RecordingPlayer& player, std::int64_t frame) {
    return std::clamp<std::int64_t>(frame, std::min<std::int64_t>(1, player.last_frame), player.last_frame);
}

}  // namespace

PlayedState take_state(const LiveFlight& live) {
    PlayedState state{live.flight, live.step, live.landing, live.cues, std::nullopt};
    if (live.ghost) state.ghost = ghost_place(*live.ghost);
    return state;
}

// The fixed part is counted once, the ghost's place included, as the optional holds it inline; the
// lambda then adds the heap of each flight. Capacity is counted, not size, since that is what the
// vectors hold on to.
std::size_t state_bytes(const PlayedState& state) {
    std::size_t bytes = sizeof(PlayedState);
    const auto flight_bytes = [&bytes](const Flight& f) {
        for (const auto& bucket : f.clouds.buckets)
            bytes += sizeof(bucket) + bucket.entries.capacity() * sizeof(CloudField::Entry);
        for (const ParallaxRows* rows : {&f.landscape, &f.city}) {
            for (const auto& tiles : rows->tiles_x)
                bytes += sizeof(std::vector<double>) + tiles.capacity() * sizeof(double);
            bytes += (rows->parallax_speed.capacity() + rows->altitude.capacity()) * sizeof(double);
        }
        for (const std::string& text : f.objectives.objectives) bytes += text.capacity();
        if (f.weather) bytes += sizeof(Weather);
    };
    flight_bytes(state.flight);
    if (state.ghost) flight_bytes(state.ghost->flight);
    return bytes;
}

void put_state(const PlayedState& state, LiveFlight& live) {
    live.flight = state.flight;
    live.step = state.step;
    live.landing = state.landing;
    live.cues = state.cues;
    // A ghost is restored only when both sides have one; otherwise the live ghost stays where it
    // is.
    if (live.ghost && state.ghost) put_ghost_place(*state.ghost, *live.ghost);
}

void fly_unseen(LiveFlight& live, const FrameInput& input) {
    std::vector<WindowEvent> events;
    if (input.resize) events.push_back({WindowEvent::Kind::resize, input.resize->w, input.resize->h});
    // The step comes first: the ghost is flown to the time it leaves, and the landing track and
    // cues read its plane and touchdown.
    live.step = step_flight(live.flight, input.dt_ms, input.keys, events);
    if (live.ghost) fly_ghost_to(*live.ghost, live.flight.flown_ms);
    const Plane& plane = *live.flight.plane;
    if (live.flight.challenge) observe_landing(live.landing, plane, live.step.touchdown);
    hear_frame(live.cues, plane, live.step.touchdown, live.flight.dt);
}

void survey(RecordingPlayer& player, LiveFlight& live) {
    // Kept anew, to the bounds set.
    player.snapshots.kept.clear();
    player.snapshots.bytes = 0;
    player.snapshots.every = FIRST_SNAPSHOT_EVERY;
    start_timeline(player.timeline, live.flight);
    const PlayedState start = take_state(live);
    keep_snapshot(player.snapshots, 0, start, state_bytes(start));
    player.last_frame = 0;
    for (std::int64_t frame = 1; frame <= player.script.frames; ++frame) {
        fly_unseen(live, frame_input(player.script, frame));
        observe_events(player.timeline, live.flight, live.step);
        // Set before the test for the end, so the frame that ends the flight still counts as the
        // last one to show.
        player.last_frame = frame;
        if (live.step.end != GameEnd::none) break;
        if (wants_snapshot(player.snapshots, frame)) {
            PlayedState state = take_state(live);
            // Measured before the call, since the state is moved away in its argument list.
            const std::size_t bytes = state_bytes(state);
            keep_snapshot(player.snapshots, frame, std::move(state), bytes);
        }
    }
    put_state(start, live);
}

void fly_to(RecordingPlayer& player, LiveFlight& live, std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, player.last_frame);
    const auto* nearest = snapshot_before(player.snapshots, frame);
    const std::int64_t at = live.flight.frame;
    // Restores when the target lies behind, or when a snapshot lies ahead of the live state. Going
    // to 200 with the nearest snapshot at 150, a flight at 50 jumps to 150 and flies 50 frames;
    // one at 170 just flies 30.
    if (at > frame || (nearest && nearest->frame > at)) {
        if (!nearest) throw std::logic_error("no snapshot of the start: the script was not surveyed");
        put_state(nearest->state, live);
    }
    while (live.flight.frame < frame) fly_unseen(live, frame_input(player.script, live.flight.frame + 1));
}

void start_history(RecordingPlayer& flown, const LiveFlight& live) {
    flown = RecordingPlayer{};
    start_timeline(flown.timeline, live.flight);
    PlayedState start = take_state(live);
    const std::size_t bytes = state_bytes(start);
    keep_snapshot(flown.snapshots, 0, std::move(start), bytes);
}

void remember_frame(RecordingPlayer& flown, const FrameInput& input, const LiveFlight& live) {
    note_frame(flown, input);
    keep_frame(flown, live);
}

// Must come before keep_frame for the same frame, which files its snapshot under the last_frame
// set here.
void note_frame(RecordingPlayer& flown, const FrameInput& input) {
    add_frame(flown.script, input.dt_ms, input.keys, input.resize);
    flown.last_frame = flown.script.frames;
}

void keep_frame(RecordingPlayer& flown, const LiveFlight& live) {
    if (wants_snapshot(flown.snapshots, flown.last_frame)) {
        PlayedState state = take_state(live);
        const std::size_t bytes = state_bytes(state);
        keep_snapshot(flown.snapshots, flown.last_frame, std::move(state), bytes);
    }
}

void forget_after(RecordingPlayer& flown, std::int64_t frame) {
    cut_script(flown.script, frame);
    drop_snapshots_after(flown.snapshots, frame);
    flown.last_frame = flown.script.frames;
    std::erase_if(flown.timeline.events, [frame](const FlightEvent& e) { return e.frame > frame; });
}

std::int64_t frame_back(const RecordingPlayer& flown, double seconds) {
    const std::int64_t ms = end_ms(flown.script, flown.last_frame) - std::llround(seconds * 1000);
    // With 12000 ms flown, 5 seconds back asks for the frame at 7000 ms; with 3000 ms flown it
    // gives the start, frame 0.
    return ms <= 0 ? 0 : frame_at_ms(flown.script, ms);
}

std::int64_t go_back(RecordingPlayer& flown, LiveFlight& live, double seconds) {
    const std::int64_t frame = frame_back(flown, seconds);
    fly_to(flown, live, frame);
    forget_after(flown, frame);
    return frame;
}

// Speeds outside the range take the nearest end: -3 gives 0.125, and 6 gives 16 like 4.
double speed_factor(int speed) { return std::ldexp(1.0, std::clamp(speed, SLOWEST_SPEED, FASTEST_SPEED)); }

std::int64_t frame_after_seconds(const RecordingPlayer& player, std::int64_t frame, double seconds) {
    const std::int64_t ms = end_ms(player.script, frame) + std::llround(seconds * 1000);
    return clamp_frame(player, frame_at_ms(player.script, ms));
}

std::int64_t last_part_frame(const RecordingPlayer& player) {
    return clamp_frame(player, frame_at_ms(player.script, played_ms(player) - LAST_PART_MS));
}

std::int64_t frame_at_fraction(const RecordingPlayer& player, double fraction) {
    const double ms = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(played_ms(player));
    return clamp_frame(player, frame_at_ms(player.script, std::llround(ms)));
}

// Measured to last_frame, not to the script's end, so inputs left over after the flight ended add
// no time.
std::int64_t played_ms(const RecordingPlayer& player) { return end_ms(player.script, player.last_frame); }
