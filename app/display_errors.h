#pragma once

struct SDL_Window;

// A window destroyed by another program (xdotool windowclose) or a lost
// connection to the X display makes Xlib end the process on its own, after
// printing its own lines, and the flight being recorded is left unfinished.
// With these handlers the game says why on one line and ends with status 0,
// its recording finished. Elsewhere than on X they do nothing.

// Before SDL starts: SDL hands the errors it does not expect on to the
// handler it found, and puts that one back when it shuts down. A destroyed
// window then ends the game as a close request does.
void catch_display_errors();

// Whether the window is gone: the close request is pushed once, and this
// stays true, so a frame loop can see it every frame.
bool display_gone();

// A lost connection cannot be returned from (Xlib would end the process, and
// the drawing may never come back from the lost display): `last_words` runs
// there, then the game exits with status 0.
void on_lost_display(void (*last_words)(void* data), void* data);
