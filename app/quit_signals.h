#pragma once

#include <cstdint>

// SIGINT and SIGTERM end the game as a close request does, from the first
// moment of main. SDL turns them into a close request once its event layer
// runs; before that, and after it has shut down, they are caught here.

// First thing in main: the two signals are remembered instead of killing.
void catch_quit_signals();

// SDL_Init with SDL's own handling of the two signals taking over from
// ours; a signal caught before is handed on to it, so it is not lost.
int init_sdl_taking_quit_signals(std::uint32_t flags);
