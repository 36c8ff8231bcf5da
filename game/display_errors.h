#pragma once

struct SDL_Window;

// A window destroyed by another program (xdotool windowclose) or a lost
// connection to the X display makes Xlib end the process on its own, after
// printing its own lines, and the flight being recorded is left unfinished.
// With these handlers either ends the game as a close request does: one line
// on standard error, the recording finished, status 0. Elsewhere than on X
// they do nothing.

// Before SDL starts: SDL hands the errors it does not expect on to the
// handler it found, and puts that one back when it shuts down.
void catch_display_errors();

// Once the window is open: after a lost connection the game goes on to its
// end instead of Xlib ending it.
void outlive_lost_display(SDL_Window* window);

// Whether the connection to the display was lost: shutting SDL down would
// then only meet the lost connection again, which Xlib ends with status 1.
bool display_connection_lost();
