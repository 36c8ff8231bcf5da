#pragma once

struct Game;

// Presents the finished frame in the window, if there is one.
void present(Game& game);
