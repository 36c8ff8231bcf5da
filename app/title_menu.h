#pragma once

// The title menu (flightsim --menu), drawn over the game's own scene passing
// slowly by: the free flight, the challenges with their best landings, the
// kept landings (watched, flown against, deleted), the settings screen, the
// help and Quit. The pages and what each choice leads to are the menu's
// record (session/title_menu.h); here they are drawn, driven by the keys,
// the mouse and gamepads, and followed. A flight from the menu ends back in
// it (its end screen: R flies again, Esc or a mouse button the menu; the
// pause menu: Main menu).

#include <optional>

#include "session/options.h"
#include "session/title_menu.h"

struct Game;
struct Gamepads;
struct FrameLimiter;
union SDL_Event;

// What one event asks of a menu: the choice moved, made or taken back, or
// the pointer over (or clicking at) a place.
struct MenuInput {
    enum class Kind { up, down, choose, back, hover, click } kind;
    int x = 0;  // the pointer's, for hover and click
    int y = 0;
};

// Past this deflection (of 32767) the left stick moves the choice, once per push.
inline constexpr int MENU_STICK_STEP = 16000;

// The arrows, Enter (Space, keypad Enter) and Esc; the mouse (the left
// button chooses, the right one goes back); a gamepad's d-pad or left stick,
// A and B. `stick` keeps where the stick stood, to step once per push.
std::optional<MenuInput> menu_input(const SDL_Event& event, int& stick);

// The menu and the flights chosen from it until Quit or a close request.
// With `--play FILE` the menu's flights are flown by that script's keys and
// frame times instead of the player's (a demonstration; also how the tests
// fly a challenge from the menu). Throws std::runtime_error on a failure the
// game cannot go on from.
void run_title_menu(Game& game, FrameLimiter& limiter, const GameOptions& options);
