#include "app/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "script/flight_script.h"

namespace {

// Past this deflection (of 32767) a stick or trigger counts as held, so a
// stick resting a little off centre does nothing.
constexpr Sint16 DEAD_ZONE = 8000;

HeldKeys keyboard_keys() {
    // Each flying key is the keyboard key of its name ("up" is the up arrow,
    // "w" the W key), looked up once. By key symbol, so the letters follow
    // the active keyboard layout.
    static const std::array<SDL_Keycode, FLYING_KEYS.size()> codes = [] {
        std::array<SDL_Keycode, FLYING_KEYS.size()> found{};
        for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i) found[i] = SDL_GetKeyFromName(FLYING_KEYS[i].name);
        return found;
    }();
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    HeldKeys keys;
    for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i)
        keys.*FLYING_KEYS[i].held = held[SDL_GetScancodeFromKey(codes[i])] != 0;
    return keys;
}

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
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads.open.push_back(pad);
}

}  // namespace

Gamepads::~Gamepads() {
    for (SDL_GameController* pad : open) SDL_GameControllerClose(pad);
}

void start_gamepads() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void handle_event(const SDL_Event& event, Gamepads& pads, std::vector<WindowEvent>& events, Requests& requests) {
    switch (event.type) {
        case SDL_QUIT: events.push_back({WindowEvent::Kind::close}); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                // No frame is larger than a flight script can hold: a bigger window shows it at the top left.
                events.push_back({WindowEvent::Kind::resize, std::min(event.window.data1, MAX_WINDOW_SIDE),
                                  std::min(event.window.data2, MAX_WINDOW_SIDE)});
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            switch (event.key.keysym.sym) {
                case SDLK_p:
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
        case SDL_CONTROLLERDEVICEADDED: open_pad(pads, event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: close_pad(pads, event.cdevice.which); break;
        default: break;
    }
}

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
    for (const FlyingKey& key : FLYING_KEYS) keys.*key.held = a.*key.held || b.*key.held;
    return keys;
}

HeldKeys read_held_keys(const Gamepads& pads) {
    HeldKeys keys = keyboard_keys();
    for (SDL_GameController* pad : pads.open) keys = either(keys, gamepad_keys(pad));
    return keys;
}
