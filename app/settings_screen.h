#pragma once

#include <vector>

#include "frame/frame.h"

struct Game;
struct Gamepads;

// The settings screen, from the pause menu: the volume (Left / Right), the
// sound on or off at start, the assist at start, fullscreen, the key of each
// action (Enter, then the new key: a key another action uses is refused
// with a line naming that action, Esc cancels) and a reset of the keys to
// the defaults. Every change applies at once and is written to the settings
// file (not with --no-config). Esc, or Back, returns. A resize reaches the
// first frame after it, as in a pause. Returns false on a close request.
bool hold_settings_screen(Game& game, Gamepads& pads, std::vector<WindowEvent>& next_frame_events);
