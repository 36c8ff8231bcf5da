#pragma once

#include <cstdio>

// The crash rules' limits as CSV, one row under a header of the aircraft
// record's own field names: `tail_strike_pitch` (degrees),
// `critical_crash_energy` (J) and `mass_aircraft` (kg, without fuel), so
// that plots and other tools keep no copy of the rules. False when the
// output failed.
bool write_rule_limits(std::FILE* out);
