#pragma once

// --play: a flight script watched like a film. The flight is surveyed once,
// unseen, before the first frame (the timeline's events, the snapshots);
// then each frame shown is drawn by the game's own frame from the state the
// frames before it left, so frame N on screen is the replay tool's frame N
// whatever the seeks, steps and speeds that led to it.
//
// The keys: Space (or P) pauses and resumes; , and . step a frame back and
// forward; Left and Right seek 10 s, Page Up and Page Down 60 s, Home to the
// start, End to the last 30 s; [ and ] halve and double the speed (1/8x to
// 16x); F1 shows the keys, F2 the assist, M mutes, F11, F12 as in flight; a
// click on the timeline seeks there; T takes the controls from the frame
// shown (app/take_over.cpp); Esc or a close leaves. On the frame
// that ends the flight a click elsewhere ends the game, as its end screen
// does. Watched straight through, a script that runs out without an end
// leaves at its last frame; once a key or a click has worked the player, it
// stands there. The bar fades once untouched for a while. The sound plays at 1x
// only: a faster or slower flight is muted.

#include "script/script_source.h"

struct Game;

enum class PlayEnd {
    left,        // Esc, a close (game.quit is set), or a click on the end screen
    taken_over,  // T: the game stands at the frame shown, its history the frames up to it
};

// Plays the script in the window until it is left or taken over. Throws
// UnreadableScript when the script cannot be read again.
PlayEnd play_recording(Game& game, ScriptSource& script);
