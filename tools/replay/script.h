#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/controls.h"

// A run of frames with the same held keys and frame time.
struct ScriptSegment {
    long frames = 0;
    int dt_ms = 17;
    HeldKeys keys;
};

struct FlightScript {
    std::optional<int> target;
    std::optional<std::uint64_t> seed;
    std::vector<ScriptSegment> segments;
};

// A script error at a line, reported as SCRIPT:LINE: message.
struct ScriptError : std::runtime_error {
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

// Parses a whole flight script; throws ScriptError on the first bad line.
FlightScript parse_script(std::istream& in);
