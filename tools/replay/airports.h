#pragma once

#include <cstdio>

// The world's airports as CSV, `airport,runway_start,runway_end` in metres,
// numbered as the rows' `airport` column: for plots and other tools, so
// they never keep a copy of the world. False when the output failed.
bool write_airports(std::FILE* out);
