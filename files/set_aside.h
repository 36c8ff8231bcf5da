#pragma once

#include <string>

// Setting aside a file the game cannot use: it is renamed to the first free
// name of NAME.bad, NAME.2.bad, NAME.3.bad ... beside it, never over another
// file and never deleted. The tries are bounded, so it always ends.

// Names tried before the file is left where it is.
inline constexpr int SET_ASIDE_TRIES = 100;

// The name the file at `path` now has; empty, with `error` set to the
// errno of what failed, when it could not be set aside.
std::string set_aside(const std::string& path, int& error);
