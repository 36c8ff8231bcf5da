#pragma once

#include "game/script_source.h"

struct Game;

// Flies the script in the window at the pace of its frame times, with its
// keys and its resizes; the player's keys do nothing. Returns when the script
// has no frames left, the game has ended or the window is closed. Throws
// UnreadableScript when the script cannot be read again.
void play_script(Game& game, ScriptSource& script);
