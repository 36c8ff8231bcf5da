/*
 * Runs a menu over a copy of the last frame until an item is chosen or a close is asked for. Each
 * round draws if something changed or the picture is old, waits for an event, then drains the
 * queue. An event goes first to handle_event, for pads, window events and requests, then to
 * menu_event, which moves the choice or returns an item. The boxes from the latest drawing are
 * what the mouse is tested against, so drawing and input share MenuState.
 */
#include "app/pause_menu.h"

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/audio_device.h"
#include "frame/game_state.h"
#include "app/input.h"
#include "frame/present.h"
#include "app/settings_screen.h"
#include "app/window_mode.h"
#include "hud/menu_panel.h"

namespace {

// As in a pause: an uncovered or resized window is shown again now and then.
constexpr int MENU_WAKE_MS = 250;
// Past this deflection (of 32767) the left stick moves the choice, once per push.
constexpr Sint16 STICK_STEP = 16000;

struct Item {
    const char* words;
    PauseMenuEnd end;
};
// Settings opens its screen and comes back here; Main menu is there only
// for a flight chosen in the title menu.
constexpr std::array<Item, 5> ITEMS{{
    {"Resume", PauseMenuEnd::resume},
    {"Restart", PauseMenuEnd::restart},
    {"Settings", PauseMenuEnd::resume},
    {"Main menu", PauseMenuEnd::main_menu},
    {"Quit", PauseMenuEnd::quit},
}};
// Places in ITEMS. Settings is also looked for by this index in the offered list, which works
// because the one item that may be left out comes after it; keep that order.
constexpr std::size_t SETTINGS_ITEM = 2;
constexpr std::size_t MAIN_MENU_ITEM = 3;

// The items this game's menu offers.
std::vector<Item> offered(const Game& game) {
    std::vector<Item> items;
    // Without Main menu, Quit moves from 3 to 2 + 1 = 3 in the offered list instead of 4, so an
    // index chosen there must be looked up there, not in ITEMS.
    for (std::size_t n = 0; n < ITEMS.size(); ++n)
        if (n != MAIN_MENU_ITEM || game.from_menu) items.push_back(ITEMS[n]);
    return items;
}

// The menu's own keys and buttons, one event; the choice made, if any.
struct MenuState {
    std::vector<Item> items;
    // An index into `items`, as are the places in `boxes`.
    std::size_t chosen = 0;
    int stick = 0;  // -1, 0, 1: where the left stick stands, to step once per push
    std::vector<SDL_Rect> boxes;
    bool redraw = true;
};

// Adding the count keeps the sum from going negative, as % would keep the sign: with 5 items, up
// from 0 gives (0 - 1 + 5) % 5 = 4, the last.
void step(MenuState& menu, int by) {
    const auto count = static_cast<int>(menu.items.size());
    menu.chosen = static_cast<std::size_t>((static_cast<int>(menu.chosen) + by + count) % count);
    menu.redraw = true;
}

// The item chosen (its index), or Esc / B (resume).
struct Chosen {
    std::size_t item;
};

// Returns nothing when the event only moved the choice or means nothing here. Key repeats are not
// dropped, so an arrow kept down goes on stepping.
std::optional<Chosen> menu_event(const SDL_Event& event, MenuState& menu) {
    switch (event.type) {
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_UP: step(menu, -1); break;
                case SDLK_DOWN: step(menu, 1); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE: return Chosen{menu.chosen};
                // Resume is first in every offered list, so 0 stands for it.
                case SDLK_ESCAPE: return Chosen{0};
                default: break;
            }
            break;
        case SDL_MOUSEMOTION: {
            const std::size_t at = menu_item_at(menu.boxes, event.motion.x, event.motion.y);
            // An index past the items means the pointer is on none of them. Motion within the
            // chosen item asks for no redraw.
            if (at < menu.items.size() && at != menu.chosen) {
                menu.chosen = at;
                menu.redraw = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const std::size_t at = menu_item_at(menu.boxes, event.button.x, event.button.y);
                if (at < menu.items.size()) return Chosen{at};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: step(menu, -1); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: step(menu, 1); break;
                case SDL_CONTROLLER_BUTTON_A: return Chosen{menu.chosen};
                case SDL_CONTROLLER_BUTTON_B:
                case SDL_CONTROLLER_BUTTON_START: return Chosen{0};
                default: break;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const int now = event.caxis.value > STICK_STEP ? 1 : event.caxis.value < -STICK_STEP ? -1 : 0;
                // Values of 20000 then 25000 step once; the stick must fall back to 16000 or less,
                // or swing to the other side, before it steps again.
                if (now != 0 && now != menu.stick) step(menu, now);
                menu.stick = now;
            }
            break;
        default: break;
    }
    return std::nullopt;
}

std::vector<std::string> item_words(const std::vector<Item>& items) {
    std::vector<std::string> words;
    for (const Item& item : items) words.emplace_back(item.words);
    return words;
}

}  // namespace

PauseMenuEnd hold_pause_menu(Game& game, Gamepads& pads, std::vector<WindowEvent>& next_frame_events) {
    // The menu is drawn into the game's own frame, so a copy is kept to start each drawing from
    // and to put back at the end. It is freed on every way out.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> kept(SDL_DuplicateSurface(game.canvas.frame),
                                                                    SDL_FreeSurface);
    SDL_Surface* under = kept.get();
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    // Without blending the copy replaces the old menu's pixels outright, whatever their alpha.
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);

    MenuState menu;
    menu.items = offered(game);
    const std::vector<std::string> words = item_words(menu.items);
    Uint64 shown_at = 0;
    std::optional<PauseMenuEnd> end;
    std::vector<WindowEvent> events;
    while (!end) {
        if (menu.redraw || SDL_GetTicks64() - shown_at >= MENU_WAKE_MS) {
            SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
            menu.boxes = draw_menu(game.canvas, game.hud, game.flight.W, game.flight.H, PAUSE_MENU_TITLE, words, menu.chosen);
            present(game);
            shown_at = SDL_GetTicks64();
            menu.redraw = false;
        }
        // With no event to fill in, SDL leaves the one that woke it in the queue for the loop
        // below.
        SDL_WaitEventTimeout(nullptr, MENU_WAKE_MS);
        events.clear();
        Requests asked;
        SDL_Event event;
        // Stops at the first choice that ends the menu; later events stay queued for whoever polls
        // next.
        while (!end && SDL_PollEvent(&event)) {
            handle_event(event, pads, events, asked, game.key_codes);
            const std::optional<Chosen> chosen = menu_event(event, menu);
            if (!chosen) continue;
            if (chosen->item != SETTINGS_ITEM) {
                end = menu.items[chosen->item].end;
            } else {
                // The settings' panel stands over the paused frame, not over this menu.
                SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
                if (!hold_settings_screen(game, pads, next_frame_events)) end = PauseMenuEnd::closed;
                menu.redraw = true;
            }
        }
        // Runs after the choice, so a close request taken in the same round overrides it, and a
        // resize taken before it is still handed on.
        for (const WindowEvent& e : events) {
            if (e.kind == WindowEvent::Kind::close) end = PauseMenuEnd::closed;
            if (e.kind == WindowEvent::Kind::resize && e.w > 0 && e.h > 0) {
                // Only the newest size is kept: 800x600 then 1024x768 leaves one resize event.
                // Events of other kinds stay.
                std::erase_if(next_frame_events,
                              [](const WindowEvent& old) { return old.kind == WindowEvent::Kind::resize; });
                next_frame_events.push_back(e);
                menu.redraw = true;
            }
        }
        if (asked.mute && game.sound) toggle_mute(*game.sound);
        // Pause, help, assist and rewind requests gathered in `asked` are dropped while the menu
        // shows.
        if (asked.fullscreen || asked.screenshot) desktop_requests(game, asked);
    }
    // The next frame draws everything anew; until then the window keeps the frame as it was.
    SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
    return *end;
}
