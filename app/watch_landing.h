#pragma once

// W on the end screen of a flight flown with the keys: the flight's last
// 30 s shown again at half speed, up to the frame that ended it, then back
// to the end screen as it was. Offered only where the end screen shows
// extras already (the assist's rows, a challenge's report), which tell it:
// on the plain end screen no key acts. Any key or mouse button cuts it short.

struct Game;

inline constexpr double WATCHED_SECONDS = 30;
inline constexpr double WATCHING_SPEED = 0.5;

// Shows the frames and puts the game back as the end screen had it; false on
// a close request (the program ends at once).
bool watch_landing(Game& game);
