#pragma once

#include <vector>

#include "flight/controls.h"
#include "frame/frame.h"

typedef struct _SDL_GameController SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name
union SDL_Event;

// The game controllers plugged in, opened as they come and closed as they go.
struct Gamepads {
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    std::vector<SDL_GameController*> open;
};

// Starts the controller layer; those already plugged in arrive as events.
// Without it the game simply has no gamepad.
void start_gamepads();

// Extras asked for by a key press or a gamepad button since the last poll.
// Each is a toggle; two presses cancel.
struct Requests {
    bool pause = false;   // P, Pause, Start
    bool help = false;    // F1, Back
    bool assist = false;  // F2
    bool mute = false;    // M: sound off / on
};

// Takes every pending event: close requests and resizes are appended to
// `events` in arrival order, the extras' presses go into the result, and
// controllers plugged in or out are opened or closed. All else is dropped.
Requests poll_input(Gamepads& pads, std::vector<WindowEvent>& events);

// One event's share of the above.
void handle_event(const SDL_Event& event, Gamepads& pads, std::vector<WindowEvent>& events, Requests& requests);

// The nine flying keys as held now on the keyboard or on any gamepad.
HeldKeys read_held_keys(const Gamepads& pads);

// What one gamepad holds, as the keys it stands for.
HeldKeys gamepad_keys(SDL_GameController* pad);

// Keys held on either.
HeldKeys either(const HeldKeys& a, const HeldKeys& b);
