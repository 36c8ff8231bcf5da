/*
 * Runs the settings menu as a loop of its own over a kept copy of the flight's last frame. Each
 * pass draws the menu if needed, waits for input, then turns each event into a move, a change or a
 * wait for a key. One Screen carries the chosen row, the pending key and the status line between
 * these steps. Changes go into game.settings first, and apply() then copies them to the running
 * game and saves them. The caller gets back the frame without the menu, and the last resize in its
 * event list.
 */
#include "app/settings_screen.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/game_state.h"
#include "app/input.h"
#include "frame/present.h"
#include "app/window_mode.h"
#include "hud/menu_panel.h"
#include "settings/settings_file.h"
#include "sound/sound_link.h"

namespace {

// Both the longest wait for an event and the age at which an unchanged picture is shown again.
constexpr int SCREEN_WAKE_MS = 250;
constexpr int VOLUME_STEP = 10;
// Stick axes run from -32768 to 32767, so a step takes nearly half the travel.
constexpr Sint16 STICK_STEP = 16000;

// The rows: four settings, then one per action, then the reset and Back.
constexpr std::size_t VOLUME_ROW = 0;
constexpr std::size_t MUTE_ROW = 1;
constexpr std::size_t ASSIST_ROW = 2;
constexpr std::size_t FULLSCREEN_ROW = 3;
constexpr std::size_t FIRST_KEY_ROW = 4;
// The rows after the keys move with ACTION_COUNT: with 10 actions the keys are rows 4 to 13, the
// reset 14, Back 15, and ROWS is 16.
constexpr std::size_t RESET_ROW = FIRST_KEY_ROW + ACTION_COUNT;
constexpr std::size_t BACK_ROW = RESET_ROW + 1;
constexpr std::size_t ROWS = BACK_ROW + 1;

const char* yes_no(bool on) { return on ? "yes" : "no"; }

// The order of the lines must match the row constants, since a line's position is the row that
// choose() acts on.
std::vector<std::string> rows(const Settings& settings, std::optional<std::size_t> binding) {
    std::vector<std::string> words;
    words.push_back("Volume: " + std::to_string(settings.volume) + " (Left / Right)");
    words.push_back(std::string("Sound off at start: ") + yes_no(settings.mute));
    words.push_back(std::string("Assist at start: ") + yes_no(settings.assist));
    words.push_back(std::string("Fullscreen: ") + yes_no(settings.fullscreen));
    for (std::size_t n = 0; n < ACTION_COUNT; ++n) {
        std::string label = ACTIONS[n].label;
        // Raises the first letter by ASCII arithmetic, 'm' (109) becoming 77, 'M'; a label must
        // therefore begin with a small letter from a to z.
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
        // An empty binding equals no n, so without a pending action every row shows its key.
        words.push_back(label + ": " +
                        (binding == n ? std::string("press a key (Esc cancels)") : settings.bindings.keys[n]));
    }
    words.emplace_back("Reset the keys to the defaults");
    words.emplace_back("Back");
    return words;
}

struct Screen {
    std::size_t chosen = 0;
    // The stick's last direction, -1, 0 or 1, so that one push moves one row however many motion
    // events it sends.
    int stick = 0;
    std::optional<std::size_t> binding;  // the action waiting for its new key
    std::string status;
    // Where the last drawing put the rows; the mouse is tested against these. The first drawing
    // comes before the first event, as redraw starts true.
    std::vector<SDL_Rect> boxes;
    bool redraw = true;
    bool back = false;
};

// Adding count before the remainder keeps it from going negative: Up from row 0 with 16 rows gives
// (0 - 1 + 16) % 16 = 15, Back.
void step(Screen& screen, int by) {
    const auto count = static_cast<int>(ROWS);
    screen.chosen = static_cast<std::size_t>((static_cast<int>(screen.chosen) + by + count) % count);
    screen.redraw = true;
}

// Applies the settings to the game now and keeps them for the next run.
void apply(Game& game, Screen& screen) {
    game.bindings = game.settings.bindings;
    game.key_codes = key_codes(game.bindings);
    if (game.sound) game.sound->volume = game.settings.volume;
    // Asked only on a difference, so that a volume step or a new key does not touch the window's
    // mode.
    if (is_fullscreen(game) != game.settings.fullscreen) set_fullscreen(game, game.settings.fullscreen);
    screen.redraw = true;
    if (game.settings_file.empty()) return;
    try {
        save_settings(game.settings_file, game.settings);
    } catch (const std::exception& error) {
        // A failed save leaves the change in force for this run. The message replaces whatever
        // status the caller set before apply().
        screen.status = "Not kept: " + std::string(error.what());
    }
}

// Only the volume heeds the sign of `by`; the yes/no rows flip either way. Rows that change a
// setting go on to apply(), while Back and the key rows return before it.
void choose(Game& game, Screen& screen, int by) {
    Settings& s = game.settings;
    screen.status.clear();
    switch (screen.chosen) {
        // The clamp lets a step stop short at an end: from 5, one step down gives -5 and so 0.
        case VOLUME_ROW: s.volume = std::clamp(s.volume + by * VOLUME_STEP, 0, MAX_SETTINGS_VOLUME); break;
        case MUTE_ROW: s.mute = !s.mute; break;
        case ASSIST_ROW: s.assist = !s.assist; break;
        case FULLSCREEN_ROW: s.fullscreen = !s.fullscreen; break;
        case RESET_ROW:
            s.bindings = default_bindings();
            screen.status = "The keys are the defaults again";
            break;
        case BACK_ROW: screen.back = true; return;
        default:
            // Row 6 is action 2. Nothing changes yet: the next key press goes to bind().
            screen.binding = screen.chosen - FIRST_KEY_ROW;
            screen.redraw = true;
            return;
    }
    apply(game, screen);
}

// Needs a pending binding. The index is copied out before the reset, and the wait ends with this
// one press whether the key is taken, refused or Esc.
void bind(Game& game, Screen& screen, SDL_Keycode pressed) {
    const std::size_t n = *screen.binding;
    screen.binding.reset();
    screen.redraw = true;
    if (pressed == SDLK_ESCAPE) return;
    const std::string name = key_name(pressed);
    const std::string refusal = bind_key(game.settings.bindings, ACTIONS[n].action, name);
    // An empty refusal means the key was taken; otherwise nothing is applied or saved, and the
    // player must choose the row again to retry.
    if (!refusal.empty()) {
        screen.status = name + ": " + refusal;
        return;
    }
    screen.status = std::string(ACTIONS[n].label) + ": " + name;
    apply(game, screen);
}

// The mouse: hovering chooses a row, a click sets it (the right button steps back).
void pointer_event(Game& game, const SDL_Event& event, Screen& screen) {
    if (event.type == SDL_MOUSEMOTION) {
        const std::size_t at = menu_item_at(screen.boxes, event.motion.x, event.motion.y);
        // A result of ROWS or more counts as no row. Motion within the chosen row asks for no
        // redraw.
        if (at < ROWS && at != screen.chosen) {
            screen.chosen = at;
            screen.redraw = true;
        }
        return;
    }
    const std::size_t at = menu_item_at(screen.boxes, event.button.x, event.button.y);
    if (at < ROWS) {
        // The row is chosen before it is set, because choose() acts on screen.chosen and a click
        // may come without a motion before it.
        screen.chosen = at;
        choose(game, screen, event.button.button == SDL_BUTTON_RIGHT ? -1 : 1);
    }
}

void screen_event(Game& game, const SDL_Event& event, Screen& screen) {
    // While a key is awaited, the mouse and gamepad do nothing here. Repeats are skipped, or the
    // Enter still held from choosing the row would be taken as the new key.
    if (screen.binding) {
        if (event.type == SDL_KEYDOWN && !event.key.repeat) bind(game, screen, event.key.keysym.sym);
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_UP: step(screen, -1); break;
                case SDLK_DOWN: step(screen, 1); break;
                case SDLK_LEFT:
                    if (screen.chosen == VOLUME_ROW) choose(game, screen, -1);
                    break;
                case SDLK_RIGHT:
                    if (screen.chosen == VOLUME_ROW) choose(game, screen, 1);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE: choose(game, screen, 1); break;
                case SDLK_ESCAPE: screen.back = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN: pointer_event(game, event, screen); break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: step(screen, -1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: step(screen, 1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    if (screen.chosen == VOLUME_ROW) choose(game, screen, -1);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                case SDL_CONTROLLER_BUTTON_A: choose(game, screen, 1); break;
                case SDL_CONTROLLER_BUTTON_B: screen.back = true; break;
                default: break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // With the stick at 20000 the choice moves down once; 25000 after it moves
                // nothing. It must come back within 16000 of the centre, or cross to the other
                // side, to step again.
                const int now = event.caxis.value > STICK_STEP ? 1 : event.caxis.value < -STICK_STEP ? -1 : 0;
                if (now != 0 && now != screen.stick) step(screen, now);
                screen.stick = now;
            }
            break;
        default: break;
    }
}

}  // namespace

bool hold_settings_screen(Game& game, Gamepads& pads, std::vector<WindowEvent>& next_frame_events) {
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> kept(SDL_DuplicateSurface(game.canvas.frame),
                                                                    SDL_FreeSurface);
    SDL_Surface* under = kept.get();
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    // Without blending the copy replaces every pixel, so the menu drawn before does not show
    // through the next one.
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);

    Screen screen;
    Uint64 shown_at = 0;
    bool closed = false;
    std::vector<WindowEvent> events;
    while (!screen.back && !closed) {
        if (screen.redraw || SDL_GetTicks64() - shown_at >= SCREEN_WAKE_MS) {
            SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
            screen.boxes = draw_menu(game.canvas, game.hud, game.flight.W, game.flight.H, "Settings",
                                     rows(game.settings, screen.binding), screen.chosen, screen.status);
            present(game);
            shown_at = SDL_GetTicks64();
            screen.redraw = false;
        }
        // With a null event SDL only waits and leaves the event queued, for the loop below to
        // take.
        SDL_WaitEventTimeout(nullptr, SCREEN_WAKE_MS);
        events.clear();
        Requests ignored;  // the game's own keys are being chosen here, not pressed
        SDL_Event event;
        // Stops at the event that leaves the screen; later ones stay queued for whoever polls
        // next.
        while (!screen.back && SDL_PollEvent(&event)) {
            handle_event(event, pads, events, ignored, game.key_codes);
            screen_event(game, event, screen);
        }
        for (const WindowEvent& e : events) {
            if (e.kind == WindowEvent::Kind::close) closed = true;
            if (e.kind == WindowEvent::Kind::resize && e.w > 0 && e.h > 0) {
                // Only the newest size is kept, even over one the caller had queued: 800x600 and
                // then 1024x768 leaves just 1024x768.
                std::erase_if(next_frame_events,
                              [](const WindowEvent& old) { return old.kind == WindowEvent::Kind::resize; });
                next_frame_events.push_back(e);
                screen.redraw = true;
            }
        }
    }
    // Takes the menu off the canvas, on a close request too.
    SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
    return !closed;
}
