#pragma once

#include <SDL_rect.h>

#include <vector>

#include "frame/frame.h"

struct Game;
struct Gamepads;

// Holds the game between two frames: the last frame stays on screen with the
// pause line, or with the help over it, and nothing advances. P (or Pause,
// or Start) resumes; F1 (or Back) shows or hides the help, and hiding a help
// that paused the game resumes it. A resize is shown at once, the frame
// stretched to the window, and handed to the first frame after as its event
// (appended to `next_frame_events`), so the game changes only inside frames.
// Returns false on a close request: the program then ends at once.
bool hold_paused(Game& game, Gamepads& pads, bool for_help, std::vector<WindowEvent>& next_frame_events);

// What the pause line must not cover on the paused frame: the aircraft, the
// ghost, the instruments' and objectives' panels and the assist panel.
std::vector<SDL_Rect> paused_keep_clear(Game& game);
