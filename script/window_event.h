#pragma once

// Window events a frame handles; all others are discarded before they get here.
struct WindowEvent {
    enum class Kind { close, resize };
    Kind kind;
    int w = 0;
    int h = 0;
};
