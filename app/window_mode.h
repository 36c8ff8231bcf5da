#pragma once

struct Game;
struct Requests;

// The desktop's extras in a flight: F11 (desktop fullscreen and back) and
// F12 (a screenshot), and the line a finished screenshot left.

// Desktop fullscreen, or the window as it was. The window's new size
// reaches the next frame as a resize event, as a resize by hand does.
void set_fullscreen(Game& game, bool on);
bool is_fullscreen(const Game& game);

// Follows the keys' requests: F11 toggles fullscreen, F12 hands the frame
// now on screen to the screenshot writer. A line the writer finished is
// shown over the frames for a few seconds.
void desktop_requests(Game& game, const Requests& asked);
