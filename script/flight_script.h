#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "flight/controls.h"
#include "weather/weather.h"

// A flight script (docs/flight-script.md): settings, then frame lines that
// hold keys for a number of frames. Read by the replay tool and by the game.

inline constexpr int DEFAULT_DT_MS = 17;
inline constexpr int MAX_DT_MS = 10000;
inline constexpr std::int64_t MAX_LINE_FRAMES = 10000000;
inline constexpr int MAX_WINDOW_SIDE = 16384;         // pixels, for `window` and `resize`
inline constexpr std::size_t MAX_SCRIPT_LINE = 4096;  // bytes, without the newline

struct WindowSize {
    int w = 0;
    int h = 0;
};

// The window size when nothing names another: a headless run's, and a
// window's that is not sized from the desktop.
inline constexpr WindowSize DEFAULT_WINDOW_SIZE{960, 720};

// Frames with the same frame time and held keys, one after the other.
struct FrameRun {
    std::int64_t frames = 0;
    int dt_ms = DEFAULT_DT_MS;
    HeldKeys keys;
};

// The last of the `resize` statements before run `run`: delivered as a resize
// event of its first frame.
struct ScriptResize {
    std::size_t run = 0;
    WindowSize size;
};

// A whole script, held compactly: consecutive frame lines with the same frame
// time and keys and no resize between them are one run.
struct FlightScript {
    std::optional<int> target;
    std::optional<std::string> start;  // the challenge the flight starts as
    std::optional<std::uint64_t> seed;
    std::optional<WindowSize> window;
    std::optional<WeatherSettings> weather;  // the wind and gusts, when the script names them
    std::vector<FrameRun> runs;
    std::vector<ScriptResize> resizes;  // in script order, at most one a run
};

// A script error at a line, reported as SCRIPT:LINE: message. Script text in
// the message is already escaped and cut short.
struct ScriptError : std::runtime_error {
    ScriptError(std::int64_t at, const std::string& message) : std::runtime_error(message), line(at) {}
    std::int64_t line;
};

// Reads a script run by run, in constant memory whatever its length.
struct ScriptReader {
    explicit ScriptReader(std::istream& script) : in(script) {}

    std::istream& in;
    std::int64_t line = 0;  // the last line read
    // The settings, complete once the first run has been read.
    std::optional<int> target;
    std::optional<std::uint64_t> seed;
    std::optional<WindowSize> window;
    std::optional<std::string> start;
    std::optional<WeatherSettings> weather;
    // The window size to apply before the first frame of the run just read:
    // of several `resize` lines in a row only the last one matters.
    std::optional<WindowSize> resize;

    // Read ahead to merge runs; kept between calls.
    int dt_ms = DEFAULT_DT_MS;
    bool frames_started = false;
    bool has_next = false;
    FrameRun next;
    std::optional<WindowSize> next_resize;
    // The last frame line and what it said: a repeated line is not read again.
    std::string last_frame_text;
    FrameRun last_frame;
    // The input is taken in blocks; a line is a view into the block.
    std::vector<char> block;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool input_ended = false;
};

// The next run of frames, or false at the end of the script. Throws
// ScriptError at the first bad line. The reader takes the stream's bytes
// in blocks, past the line it last gave.
bool read_run(ScriptReader& reader, FrameRun& run);

// The whole script; throws ScriptError at the first bad line.
FlightScript parse_script(std::istream& in);
