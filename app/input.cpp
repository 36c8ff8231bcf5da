/*
 * Turns SDL's events and device states into the game's own terms, by two paths. Presses and window
 * changes come through the event queue: poll_input drains it, and handle_event sorts each event
 * into window events, requests or a change to the list of open pads. Held keys are read as they
 * stand now: read_held_keys joins the keyboard with each pad in that list. Polling must therefore
 * go on, since it is what brings pads into the list and keeps SDL's device states current.
 */
#include "app/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "script/flight_script.h"

namespace {

// Past this deflection (of 32767) a stick or trigger counts as held, so a
// stick resting a little off centre does nothing.
constexpr Sint16 DEAD_ZONE = 8000;

// SDL's state array is indexed by scancode (a place on the keyboard), while bindings are key
// symbols, so each code is converted at every read and follows the active layout.
HeldKeys keyboard_keys(const KeyCodes& codes) {
    // The flying actions stand first in ACTIONS, in FLYING_KEYS' order.
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    HeldKeys keys;
    for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i)
        keys.*FLYING_KEYS[i].held = held[SDL_GetScancodeFromKey(codes[i])] != 0;
    return keys;
}

bool is(SDL_Keycode pressed, const KeyCodes& keys, Action action) { return pressed == keys[index_of(action)]; }

// A removal event carries the instance id, not a device index. An id not in the list, as after a
// failed open, is ignored.
void close_pad(Gamepads& pads, SDL_JoystickID id) {
    auto it = std::find_if(pads.open.begin(), pads.open.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (it == pads.open.end()) return;
    SDL_GameControllerClose(*it);
    pads.open.erase(it);
}

void open_pad(Gamepads& pads, int device_index) {
    // A controller already open arrives again when the layer starts.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (SDL_GameController* pad : pads.open)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    // A failed open adds nothing, so no null pointer gets into the list from here.
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads.open.push_back(pad);
}

}  // namespace

Gamepads::~Gamepads() {
    for (SDL_GameController* pad : open) SDL_GameControllerClose(pad);
}

KeyCodes key_codes(const KeyBindings& bindings) {
    KeyCodes codes{};
    for (std::size_t i = 0; i < ACTION_COUNT; ++i) codes[i] = SDL_GetKeyFromName(bindings.keys[i].c_str());
    return codes;
}

// The first call fixes the table for the rest of the run; a layout changed later does not alter
// it.
const KeyCodes& default_key_codes() {
    static const KeyCodes codes = key_codes(default_bindings());
    return codes;
}

bool known_key_name(std::string_view name) {
    // SDL needs a terminated string, which a string_view does not promise.
    const std::string text(name);
    // One character is that character's key; longer names are SDL's names of keys.
    return SDL_utf8strlen(text.c_str()) == 1 || SDL_GetScancodeFromName(text.c_str()) != SDL_SCANCODE_UNKNOWN;
}

std::string key_name(std::int32_t code) { return SDL_GetKeyName(code); }

void start_gamepads() {
    // SDL counts each start of a subsystem, so a repeated call must not start it again.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void handle_event(const SDL_Event& event, Gamepads& pads, std::vector<WindowEvent>& events, Requests& requests,
                  const KeyCodes& keys) {
    switch (event.type) {
        case SDL_QUIT: events.push_back({WindowEvent::Kind::close}); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                // No frame is larger than a flight script can hold: a bigger window shows it at the top left.
                events.push_back({WindowEvent::Kind::resize, std::min(event.window.data1, MAX_WINDOW_SIDE),
                                  std::min(event.window.data2, MAX_WINDOW_SIDE)});
            break;
        case SDL_KEYDOWN:
            // A key kept down sends repeats; let through, they would flip the toggles back and
            // forth and count one Backspace as many rewinds.
            if (event.key.repeat) break;
        {
            const SDL_Keycode pressed = event.key.keysym.sym;
            if (is(pressed, keys, Action::pause) || pressed == SDLK_PAUSE) requests.pause = !requests.pause;
            if (is(pressed, keys, Action::help)) requests.help = !requests.help;
            if (is(pressed, keys, Action::assist)) requests.assist = !requests.assist;
            if (is(pressed, keys, Action::mute)) requests.mute = !requests.mute;
            if (is(pressed, keys, Action::fullscreen)) requests.fullscreen = !requests.fullscreen;
            // Set, not flipped: two presses in one poll still ask for one picture.
            if (is(pressed, keys, Action::screenshot)) requests.screenshot = true;
            if (pressed == SDLK_ESCAPE) requests.menu = true;
            if (pressed == SDLK_BACKSPACE) ++requests.rewinds;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) requests.pause = !requests.pause;
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) requests.help = !requests.help;
            break;
        // `which` is a device index when a pad is added but an instance id when it is removed.
        case SDL_CONTROLLERDEVICEADDED: open_pad(pads, event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: close_pad(pads, event.cdevice.which); break;
        default: break;
    }
}

Requests poll_input(Gamepads& pads, std::vector<WindowEvent>& events, const KeyCodes& keys) {
    Requests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event, pads, events, requests, keys);
    return requests;
}

HeldKeys gamepad_keys(SDL_GameController* pad) {
    auto axis = [pad](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a); };
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    HeldKeys keys;
    // Stick pulled back (down) lifts the nose, as in an aircraft.
    keys.left = axis(SDL_CONTROLLER_AXIS_LEFTY) > DEAD_ZONE;
    keys.right = axis(SDL_CONTROLLER_AXIS_LEFTY) < -DEAD_ZONE;
    // Up on a stick is negative: -9000 on the right stick counts as held, -8000 exactly does not.
    // Triggers only go from 0 upwards.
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
    // Members are reached through FLYING_KEYS, so an action added to that table is merged here
    // too.
    for (const FlyingKey& key : FLYING_KEYS) keys.*key.held = a.*key.held || b.*key.held;
    return keys;
}

HeldKeys read_held_keys(const Gamepads& pads, const KeyCodes& codes) {
    HeldKeys keys = keyboard_keys(codes);
    for (SDL_GameController* pad : pads.open) keys = either(keys, gamepad_keys(pad));
    return keys;
}
