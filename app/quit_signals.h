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

// A thread started by `start` (on the calling thread) is born with the two
// signals blocked, so they always reach a thread that handles them: while
// init_sdl_taking_quit_signals holds them back on its own thread, a thread
// that did not block them would take them with the default action.
void start_thread_without_quit_signals(void (*start)(void* data), void* data);
