#pragma once

#include <cstddef>
#include <string>

#include "script/script_source.h"

// The most of a script read whole: some twenty hours of the busiest flying.
inline constexpr std::size_t MAX_GHOST_BYTES = 64u << 20;

// A script read whole before any window opens, for what needs all of it at
// once (a ghost's track): an error is `SCRIPT:LINE: message`, as
// flightsim-replay says it. It must be a regular file of at most
// MAX_GHOST_BYTES, opened without waiting on a FIFO or a device.
FlightScript read_flight_script(const std::string& name);
