#pragma once

struct Plane;

// The keys the pilot flies with, as held at the moment of the snapshot.
struct HeldKeys {
    bool up = false;     // thrust up
    bool down = false;   // thrust down, reverse on the ground
    bool right = false;  // nose down
    bool left = false;   // nose up
    bool w = false;      // gear
    bool s = false;      // spoilers while held
    bool d = false;      // brakes while held
    bool q = false;      // flaps out
    bool a = false;      // flaps in
};

// Minimum number of frames between two gear actions, exclusive.
inline constexpr long GEAR_SPACING_FRAMES = 15;

// One frame of the pilot's controls. Steps are per frame, tested against
// their limits before each step and never snapped to them.
void apply_controls(Plane& plane, const HeldKeys& keys, long frame, long& last_frame);
