/*
 * Brings a flight to a challenge's start by moving scene and aircraft there in equal straight
 * steps, then overwriting the aircraft's state with the challenge's own.
 */
#include "core/challenge_start.h"

#include <algorithm>
#include <cmath>

#include "core/challenges.h"
#include "core/flight_step.h"

FerryPath ferry_path(const Challenge& challenge) {
    FerryPath path;
    const double dt = FERRY_DT_MS / 1000.0;
    const double distance = std::hypot(challenge.position, challenge.altitude);
    // A start at the origin needs no frames, and going on would divide by zero.
    if (distance == 0) return path;
    const double speed = std::max(challenge.horizontal_speed, FERRY_MIN_SPEED);
    // Rounded up: 1000 m at 100 m/s is 588.2 steps of 1.7 m, so 589 frames of about 1.698 m.
    path.frames = static_cast<long>(std::ceil(distance / (speed * dt)));
    path.step = challenge.position / static_cast<double>(path.frames);
    path.climb = challenge.altitude / static_cast<double>(path.frames);
    return path;
}

void start_challenge(Flight& flight, const Challenge& challenge) {
    Plane& plane = *flight.plane;
    const View& view = flight.view;
    const FerryPath path = ferry_path(challenge);
    const double dt = FERRY_DT_MS / 1000.0;
    // Each frame moves the scene as a frame of the flight does, then the
    // aircraft along the way and its screen place.
    plane.y = aircraft_screen_y(view, plane.altitude);
    for (long n = 1; n <= path.frames; ++n) {
        flight.frame = n;
        // Takes speeds, hence the division by dt.
        advance_scene(flight, path.step / dt, path.climb / dt, dt);
        plane.position += path.step;
        plane.altitude += path.climb;
        plane.y = aircraft_screen_y(view, plane.altitude);
    }
    set_challenge_state(plane, challenge);
    plane.y = aircraft_screen_y(view, plane.altitude);
    flight.objectives = challenge_objectives(challenge, flight.objectives.target_altitude);
    flight.frame = 0;
    flight.last_frame = 0;
    flight.positional_change = 0;
    // Only the address is kept, so the challenge must outlive its use by the flight.
    flight.challenge = &challenge;
}
