/*
 * Finds a flight's events by comparing each flown frame with the state remembered from the one
 * before. The start state must be taken first, then the frames observed one by one in order, since
 * a change is seen only against the last observed state.
 */
#include "replay_player/timeline.h"

void start_timeline(Timeline& timeline, const Flight& flight) {
    const Plane& plane = *flight.plane;
    timeline = Timeline{};
    timeline.altitude = plane.altitude;
    timeline.gear_down = plane.gear_down;
    timeline.flaps = plane.flap_deflection;
    // Objectives already met at the start count as known and bring no event.
    timeline.met = flight.objectives.met;
}

void observe_events(Timeline& timeline, const Flight& flight, const FlightStep& step) {
    const Plane& plane = *flight.plane;
    const auto mark = [&](EventKind kind, int objective = 0) {
        timeline.events.push_back({flight.frame, flight.flown_ms, kind, objective});
    };
    // Each rise from 0 or below marks a take-off, so one after a landing does too.
    if (timeline.altitude <= 0 && plane.altitude > 0) mark(EventKind::takeoff);
    if (plane.gear_down != timeline.gear_down) mark(plane.gear_down ? EventKind::gear_down : EventKind::gear_up);
    // A movement of the flaps held over several frames is one event, where it began.
    const bool moving = plane.flap_deflection != timeline.flaps;
    if (moving && !timeline.flaps_moving) mark(EventKind::flaps);
    if (step.touchdown) mark(EventKind::touchdown);
    for (int i = flight.objectives.first_shown; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (flight.objectives.met[at] && !timeline.met[at]) mark(EventKind::objective, i);
    }
    if (step.end != GameEnd::none) mark(EventKind::end);
    // Remembered only after all the comparisons above.
    timeline.altitude = plane.altitude;
    timeline.gear_down = plane.gear_down;
    timeline.flaps = plane.flap_deflection;
    timeline.flaps_moving = moving;
    timeline.met = flight.objectives.met;
}
