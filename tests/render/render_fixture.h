#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "game/controls.h"
#include "game/game_state.h"

// A headless game drawing 960x720 frames (or another size) from the
// project's own images, for checks on rendered pixels.
std::unique_ptr<Game> start_headless_game(int w = 960, int h = 720, std::uint64_t seed = 1);

// Runs n frames of the game with these keys at this frame time.
void fly(Game& game, long frames, const HeldKeys& keys = {}, int dt_ms = 17);

struct Rgb {
    int r, g, b;
};
Rgb pixel_at(const Game& game, int x, int y);
bool near(Rgb a, Rgb b, int tolerance = 2);

// Saves the current frame (for looking at a failing case).
void save_frame_png(const Game& game, const std::string& path);
