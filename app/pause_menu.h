#pragma once

#include <vector>

#include "frame/frame.h"

struct Game;
struct Gamepads;

// Esc in a flight: the game paused under a menu of Resume, Restart,
// Settings, Main menu (for a flight chosen in the title menu) and Quit. As
// for P, nothing advances while it shows and the first frame after it does
// not count the time: the recording keeps none of it. Chosen with
// the arrows and Enter, the mouse (hover and click), or a gamepad's d-pad
// or left stick and A; Esc (or B) resumes. A resize while it shows reaches
// the first frame after it, as in a pause.

enum class PauseMenuEnd {
    resume,
    restart,  // a new flight, as R on an end screen
    main_menu,  // back to the title menu the flight was chosen in
    quit,     // the game ends as when its window is closed
    closed,   // a close request
};

inline constexpr const char* PAUSE_MENU_TITLE = "Paused";

PauseMenuEnd hold_pause_menu(Game& game, Gamepads& pads, std::vector<WindowEvent>& next_frame_events);
