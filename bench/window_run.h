#pragma once

#include "bench/options.h"

// The planned flight in a real window (--window), through the take-off, the
// climb and the start of the cruise: every frame drawn and presented, the drawing and the presenting timed apart, per
// phase, against the yardstick of the same size. Prints the figures and the renderer SDL offered; true when the
// window's targets are met. Throws std::runtime_error.
bool run_in_window(const BenchOptions& options);
