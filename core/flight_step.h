#pragma once

// One frame of a flight's rules, in the frame's order:
//   1. the frame time and counter;
//   2. the scene advance (advance_scene): clouds spawned, the view moved on
//      with the speeds the previous step left, passed clouds dropped, the
//      rows scrolled (world/clouds.cpp, world/view.cpp, world/layers.cpp);
//   3. the window events: a close stops the frame here, a resize sets the
//      view for the new size (configure_flight_view, core/flight.cpp);
//   4. the held keys: apply_controls (flight/controls.cpp);
//   5. the wind blowing on the aircraft, with weather (blow_on,
//      weather/weather.cpp); the flight step: Plane::update_physics
//      (flight/plane.cpp), a microburst's passage (observe_shear) and the
//      sprite's screen height (aircraft_screen_y, world/view.cpp);
//   6. the end checks: end_check (world/objectives.cpp);
//   7. the objectives, latched as they are met, and the success check
//      (objectives_met).
// The step only decides; what the frame draws and the sound hears comes
// from the `FlightStep` it returns and the `Flight` it leaves.

#include <optional>
#include <vector>

#include "core/flight.h"
#include "flight/controls.h"
#include "script/window_event.h"

// A touchdown: the step that put the aircraft on the ground after a frame in
// the air, or one that sank into it far enough to break the gear.
struct Touchdown {
    double position = 0;          // m
    int airport = 0;              // of the runway under the wheels; 0: outside every runway
    double vertical_speed = 0;    // m/s, negative down, as the hard-landing rule tested it
    double pitch = 0;             // degrees, as the tail-strike rule tested it
    double horizontal_speed = 0;  // m/s
};

// The aircraft as the previous step left it: its shadow is cast from there.
struct AircraftBefore {
    double x = 0;       // px, the sprite's left edge
    double length = 0;  // m
    double pitch = 0;   // degrees
};

// What one frame's rules did.
struct FlightStep {
    bool closed = false;   // a close request: the frame stopped before the controls
    bool resized = false;  // the view was set for a new window size
    AircraftBefore before;
    // What the end checks found after the flight step; none for a success.
    GameEnd end_check = GameEnd::none;
    // The end this frame brings, when the flight had none yet: a crash, an
    // end outside the runways (either found by the end checks, with its
    // end screen between the aircraft and the panels), or a success
    // (after the panels).
    GameEnd end = GameEnd::none;
    bool all_met = false;  // every objective met after this step
    std::optional<Touchdown> touchdown;
};

// The frame: `dt_ms` whole milliseconds, the window events in arrival order
// and the held keys.
FlightStep step_flight(Flight& flight, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events);

// The scene moves on as the aircraft flies at these speeds for dt seconds:
// clouds spawned on the frame's turn, the view shifted, passed clouds
// dropped and the rows scrolled. A frame moves it with the aircraft's own
// speeds, a challenge's start with those of its way to the start.
void advance_scene(Flight& flight, double horizontal_speed, double vertical_speed, double dt);

// The view as the clouds see it: moved with the air they drift in. The
// flight's own view in still air.
View view_in_the_air(const Flight& flight);

// Latches the objectives shown as they are met and tests the others; true
// when all three hold.
bool objectives_met(Objectives& objectives, const Plane& plane);

// The touchdown of a step that left `plane` so, after a frame that ended at
// `altitude_before`.
std::optional<Touchdown> touchdown_of(const Plane& plane, double altitude_before);
