/*
 * Turns SDL's events and device states into what a frame needs: window events, requests such as
 * pause or mute, and the set of held keys. poll_input drains the event queue, which also opens and
 * closes controllers in the shared Gamepads list; read_held_keys then merges the keyboard with
 * each open controller. Poll first in each frame, because draining the queue is also what brings
 * SDL's key states up to date.
 */
#include "game/input.h"

#include <SDL.h>

#include <algorithm>

#include "script/flight_script.h"

namespace {

// Past this deflection (of 32767) a stick or trigger counts as held, so a
// stick resting a little off centre does nothing.
constexpr Sint16 DEAD_ZONE = 8000;

HeldKeys keyboard_keys() {
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    // By key symbol, so the letters follow the active keyboard layout.
    auto is_held = [held](SDL_Keycode key) { return held[SDL_GetScancodeFromKey(key)] != 0; };
    HeldKeys keys;
    keys.up = is_held(SDLK_UP);
    keys.down = is_held(SDLK_DOWN);
    keys.right = is_held(SDLK_RIGHT);
    keys.left = is_held(SDLK_LEFT);
    keys.w = is_held(SDLK_w);
    keys.s = is_held(SDLK_s);
    keys.d = is_held(SDLK_d);
    keys.q = is_held(SDLK_q);
    keys.a = is_held(SDLK_a);
    return keys;
}

// Takes the instance id, which stays with a controller while it is connected. An id with no open
// controller is ignored, as for a device that could not be opened.
void close_pad(Gamepads& pads, SDL_JoystickID id) {
    auto it = std::find_if(pads.open.begin(), pads.open.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (it == pads.open.end()) return;
    // Closed before the erase, which drops the stored pointer and invalidates the iterator.
    SDL_GameControllerClose(*it);
    pads.open.erase(it);
}

// Takes a device index, which is only a place in SDL's current device list, so it is turned into
// an instance id before comparing with the open controllers. If opening fails, nothing is added.
void open_pad(Gamepads& pads, int device_index) {
    // A controller already open arrives again when the layer starts.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (SDL_GameController* pad : pads.open)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads.open.push_back(pad);
}

}  // namespace

Gamepads::~Gamepads() {
    for (SDL_GameController* pad : open) SDL_GameControllerClose(pad);
}

void start_gamepads() {
    // Starting this subsystem makes SDL queue an added event for controllers that are already
    // plugged in, so they are opened through handle_event like those connected later.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void handle_event(const SDL_Event& event, Gamepads& pads, std::vector<WindowEvent>& events, Requests& requests) {
    switch (event.type) {
        case SDL_QUIT:
            events.push_back({WindowEvent::Kind::close});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                // No frame is larger than a flight script can hold: a bigger window shows it at the top left.
                events.push_back({WindowEvent::Kind::resize, std::min(event.window.data1, MAX_WINDOW_SIDE),
                                  std::min(event.window.data2, MAX_WINDOW_SIDE)});
            break;
        case SDL_KEYDOWN:
            // A key held down sends repeats, which would flip its request back and forth.
            if (event.key.repeat) break;
            switch (event.key.keysym.sym) {
                case SDLK_p:
                // Requests are flipped, not set, so two presses within one poll cancel out: P
                // pressed twice between frames leaves pause false.
                case SDLK_PAUSE: requests.pause = !requests.pause; break;
                case SDLK_F1: requests.help = !requests.help; break;
                case SDLK_F2: requests.assist = !requests.assist; break;
                case SDLK_m: requests.mute = !requests.mute; break;
                default: break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) requests.pause = !requests.pause;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) requests.help = !requests.help;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event this field is a device index, but in a removed event it is an
            // instance id, so the two helpers cannot share one lookup.
            open_pad(pads, event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_pad(pads, event.cdevice.which);
            break;
        default:
            break;
    }
}

// Requests start afresh with each call, while window events are appended to the caller's list,
// which the caller must clear between frames.
Requests poll_input(Gamepads& pads, std::vector<WindowEvent>& events) {
    Requests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event, pads, events, requests);
    return requests;
}

HeldKeys gamepad_keys(SDL_GameController* pad) {
    auto axis = [pad](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a); };
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    HeldKeys keys;
    // Stick pulled back (down) lifts the nose, as in an aircraft.
    keys.left = axis(SDL_CONTROLLER_AXIS_LEFTY) > DEAD_ZONE;
    keys.right = axis(SDL_CONTROLLER_AXIS_LEFTY) < -DEAD_ZONE;
    // Triggers rest at 0 and only go positive, so one comparison is enough for them; a stick's
    // vertical axis is negative when pushed up. A value of exactly 8000 is not yet held, 8001 is.
    keys.up = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > DEAD_ZONE || axis(SDL_CONTROLLER_AXIS_RIGHTY) < -DEAD_ZONE;
    keys.down = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > DEAD_ZONE || axis(SDL_CONTROLLER_AXIS_RIGHTY) > DEAD_ZONE;
    keys.q = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    keys.a = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    keys.w = button(SDL_CONTROLLER_BUTTON_Y);
    keys.s = button(SDL_CONTROLLER_BUTTON_B);
    keys.d = button(SDL_CONTROLLER_BUTTON_A);
    return keys;
}

HeldKeys either(const HeldKeys& a, const HeldKeys& b) {
    HeldKeys keys;
    keys.up = a.up || b.up;
    keys.down = a.down || b.down;
    keys.right = a.right || b.right;
    keys.left = a.left || b.left;
    keys.w = a.w || b.w;
    keys.s = a.s || b.s;
    keys.d = a.d || b.d;
    keys.q = a.q || b.q;
    keys.a = a.a || b.a;
    return keys;
}

// Starts from the keyboard and adds each controller, so no device can release a key that another
// holds. Opposite keys may both be true in the result.
HeldKeys read_held_keys(const Gamepads& pads) {
    HeldKeys keys = keyboard_keys();
    for (SDL_GameController* pad : pads.open) keys = either(keys, gamepad_keys(pad));
    return keys;
}
