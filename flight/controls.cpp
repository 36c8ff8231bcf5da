/*
 * Turns one frame's held keys into control changes: thrust, pitch and flaps move by steps, the
 * gear switches, spoilers and brakes follow their keys.
 */
#include "flight/controls.h"

#include "flight/plane.h"

namespace {
constexpr double THRUST_STEP = 0.006;
constexpr double FLAPS_STEP = 0.08;
constexpr double MAX_FLAPS = 50;
}  // namespace

void apply_controls(Plane& plane, const HeldKeys& keys, long frame, long& last_frame) {
    const bool on_ground = plane.altitude == 0;

    if (keys.up && plane.thrust_level < 1) plane.thrust_level += THRUST_STEP;
    if (keys.down) {
        // In the air 0.004 steps to -0.002 and stays there; on the ground both steps apply, so 0.3
        // falls to 0.288 in one frame.
        if (plane.thrust_level > 0) plane.thrust_level -= THRUST_STEP;
        // Reverse thrust is for the ground only.
        if (on_ground && plane.thrust_level > -1) plane.thrust_level -= THRUST_STEP;
    }
    if (keys.right) plane.pitch -= PITCH_STEP;
    if (keys.left) plane.pitch += PITCH_STEP;
    // After a gear action at frame 100 the next can come at 116.
    if (keys.w && frame - last_frame > GEAR_SPACING_FRAMES) {
        // The gear can be retracted only in the air.
        plane.gear_down = !(plane.gear_down && plane.altitude > 0);
        last_frame = frame;
    }
    plane.spoilers = keys.s;
    plane.brakes = keys.d;
    if (keys.q && plane.flap_deflection < MAX_FLAPS) plane.flap_deflection += FLAPS_STEP;
    if (keys.a && plane.flap_deflection > 0) plane.flap_deflection -= FLAPS_STEP;
}
