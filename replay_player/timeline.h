#pragma once

// What the timeline marks of a flight: the take-off, each gear and flaps
// movement, each touchdown, each objective met and the end, at the frame
// it happened in. Worked out from what each frame's step left, never from
// the drawing.

#include <array>
#include <cstdint>
#include <vector>

#include "core/flight.h"
#include "core/flight_step.h"

enum class EventKind { takeoff, gear_up, gear_down, flaps, touchdown, objective, end };

struct FlightEvent {
    std::int64_t frame = 0;
    std::int64_t ms = 0;  // the flight's time at the end of that frame
    EventKind kind = EventKind::end;
    int objective = 0;  // which one, for an objective
};

struct Timeline {
    std::vector<FlightEvent> events;  // by frame
    // The previous frame's state.
    double altitude = 0;
    bool gear_down = true;
    double flaps = 0;
    bool flaps_moving = false;
    std::array<bool, 3> met{};
};

// The flight's state before its first frame.
void start_timeline(Timeline& timeline, const Flight& flight);

// Takes in the frame just flown: `flight` as the step left it.
void observe_events(Timeline& timeline, const Flight& flight, const FlightStep& step);
