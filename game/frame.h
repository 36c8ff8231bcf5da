#pragma once

#include <vector>

#include "flight/controls.h"

struct Game;

// Window events a frame handles; all others are discarded before they get here.
struct WindowEvent {
    enum class Kind { close, resize };
    Kind kind;
    int w = 0;
    int h = 0;
};

enum class FrameResult {
    running,  // the next frame follows
    ended,    // the game has ended: its end screen was shown and dismissed
    closed,   // a close request: the program ends at once
};

// One frame of the game: the frame time in whole milliseconds, the window
// events in arrival order and the held keys. Both the desktop game and the
// headless tools run the game through this.
FrameResult run_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events);

// Draws and advances the frame: scene, flight step, end checks, panels.
FrameResult updateScreen(Game& game);
