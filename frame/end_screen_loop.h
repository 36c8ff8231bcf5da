#pragma once

struct Game;

// The end screen: title and message over the frame as drawn so far. On the
// desktop it waits for a mouse button (which ends the game) or a close
// request (which ends the program: the result is then false). A headless run
// draws it once and ends the game. Returns at once when the game has ended.
bool endScreen(Game& game, const char* message, bool gameover);
