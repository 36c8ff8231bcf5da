#pragma once

#include <array>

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

    bool operator==(const HeldKeys&) const = default;
};

// One flying key: its word in a flight script, which is also its name on the
// keyboard, and where it is held.
struct FlyingKey {
    const char* name;
    bool HeldKeys::*held;
};

// Every flying key, in the order a recording writes them. Whatever reads,
// writes or combines held keys goes through this table, so a key is never
// left out of one of them.
inline constexpr std::array<FlyingKey, 9> FLYING_KEYS{{
    {"up", &HeldKeys::up},
    {"down", &HeldKeys::down},
    {"left", &HeldKeys::left},
    {"right", &HeldKeys::right},
    {"w", &HeldKeys::w},
    {"s", &HeldKeys::s},
    {"d", &HeldKeys::d},
    {"q", &HeldKeys::q},
    {"a", &HeldKeys::a},
}};

// A key added to HeldKeys and not to the table, or a key twice in it, does not build.
static_assert(sizeof(HeldKeys) == FLYING_KEYS.size() * sizeof(bool), "every held key needs its row in FLYING_KEYS");
static_assert(
    [] {
        for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (FLYING_KEYS[i].held == FLYING_KEYS[j].held) return false;
        return true;
    }(),
    "a key stands twice in FLYING_KEYS");

// Degrees the nose moves in one frame with Left or Right held.
inline constexpr double PITCH_STEP = 0.04;

// Minimum number of frames between two gear actions, exclusive.
inline constexpr long GEAR_SPACING_FRAMES = 15;

// One frame of the pilot's controls. Steps are per frame, tested against
// their limits before each step and never snapped to them.
void apply_controls(Plane& plane, const HeldKeys& keys, long frame, long& last_frame);
