#pragma once

#include "world/objectives.h"

struct Game;

// Works out a challenge's landing report as its flight ends, with the place
// the landing takes among the kept ones, into the game's report lines.
void prepare_landing_report(Game& game, GameEnd end);

// The report in a panel of the instruments' style, under the end texts.
void draw_landing_report(Game& game);
