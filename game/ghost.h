#pragma once

struct Game;

// How see-through the ghost is: about half.
inline constexpr unsigned char GHOST_ALPHA = 120;

// The ghost, where its flight was at this frame's time since the start:
// placed in the world as the aircraft is (its position along the ground at
// the view's scale, its height as the aircraft's sprite rises with
// altitude), left out off the screen and once its recording has ended.
void draw_ghost(Game& game);
