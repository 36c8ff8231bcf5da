#pragma once

#include <string>

#include "world/objectives.h"

#include "flight/plane.h"

// Why the game ended, in words, with the rule's quantity, its limit and the
// margin, from what the flight step recorded: "hard landing: sinking at
// 7.40 m/s on touchdown, the limit at this mass is 6.25 m/s (1.15 m/s too
// fast)". Numbers with `decimals` decimals; `details` adds what only an
// account of the flight needs (the touchdown's energy, a negative position's
// reading). One line per crash rule that fired; empty for a success or no
// end. The end screen and flightsim-replay --summary both say it so.
std::string end_cause(const Plane& plane, GameEnd end, int decimals, bool details = false);

// The line of one crash rule that fired in the last step; empty when it did not.
std::string crash_rule_cause(const Plane& plane, CrashRule rule, int decimals, bool details = false);
