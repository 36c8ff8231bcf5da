#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "flight/controls.h"
#include "frame/frame.h"
#include "settings/bindings.h"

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

// The keyboard keys bound to the actions, as SDL's key codes (SDL_Keycode),
// in the order of ACTIONS.
using KeyCodes = std::array<std::int32_t, ACTION_COUNT>;

// The bindings' key codes, by key symbol, so letters follow the active
// keyboard layout. Needs the video layer started (SDL's key map).
KeyCodes key_codes(const KeyBindings& bindings);

// Today's keys' codes, looked up once (the video layer started).
const KeyCodes& default_key_codes();

// Whether SDL has a key of this name; works before SDL starts.
bool known_key_name(std::string_view name);

// SDL's name of a key code: what a binding made by pressing it holds.
std::string key_name(std::int32_t code);

// Extras asked for by a key press or a gamepad button since the last poll.
// Each is a toggle; two presses cancel.
struct Requests {
    bool pause = false;   // P, Pause, Start
    bool help = false;    // F1, Back
    bool assist = false;  // F2
    bool mute = false;    // M: sound off / on
    bool fullscreen = false;  // F11: desktop fullscreen / the window as it was
    bool screenshot = false;  // F12: the frame on screen into a picture file
    bool menu = false;        // Esc: the pause menu
    int rewinds = 0;          // Backspace, each press: 10 s back in the flight
};

// Takes every pending event: close requests and resizes are appended to
// `events` in arrival order, the extras' presses go into the result, and
// controllers plugged in or out are opened or closed. All else is dropped.
// The keys are those bound in `keys`.
Requests poll_input(Gamepads& pads, std::vector<WindowEvent>& events, const KeyCodes& keys = default_key_codes());

// One event's share of the above.
void handle_event(const SDL_Event& event, Gamepads& pads, std::vector<WindowEvent>& events, Requests& requests,
                  const KeyCodes& keys = default_key_codes());

// The nine flying actions as held now on the keyboard (by the keys bound in
// `keys`) or on any gamepad.
HeldKeys read_held_keys(const Gamepads& pads, const KeyCodes& keys = default_key_codes());

// What one gamepad holds, as the keys it stands for.
HeldKeys gamepad_keys(SDL_GameController* pad);

// Keys held on either.
HeldKeys either(const HeldKeys& a, const HeldKeys& b);
