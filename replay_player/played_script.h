#pragma once

// A flight script held whole for playing it back and forth: its runs, where
// each starts (its first frame, the flight's time before it) and the resize
// its first frame brings. Frames are numbered as the flight counts them:
// frame 1 is the first; frame 0 stands for the start, before any frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "flight/controls.h"
#include "script/flight_script.h"

struct PlayedScript {
    FlightScript settings;  // the start's settings (no runs)
    std::vector<FrameRun> runs;
    std::vector<std::optional<WindowSize>> resizes;  // per run, before its first frame
    std::vector<std::int64_t> first_frame;           // per run
    std::vector<std::int64_t> start_ms;              // per run: the frame times before it
    std::int64_t frames = 0;
    std::int64_t flown_ms = 0;  // all frame times
};

// One more run at the script's end.
void add_run(PlayedScript& script, const FrameRun& run, const std::optional<WindowSize>& resize);

// One more frame at the end: part of the last run when it has the same
// frame time and keys and brings no resize.
void add_frame(PlayedScript& script, int dt_ms, const HeldKeys& keys, const std::optional<WindowSize>& resize);

// The script cut after `frames` frames (0: none left).
void cut_script(PlayedScript& script, std::int64_t frames);

// What frame `frame` (1 to frames) is flown with.
struct FrameInput {
    int dt_ms = DEFAULT_DT_MS;
    HeldKeys keys;
    std::optional<WindowSize> resize;  // a resize event of this frame
};
FrameInput frame_input(const PlayedScript& script, std::int64_t frame);

// The flight's time at the end of `frame` (0 for frame 0), ms.
std::int64_t end_ms(const PlayedScript& script, std::int64_t frame);

// The last frame that has ended by `ms` into the flight: 0 before the first
// ends, `frames` after the last.
std::int64_t frame_at_ms(const PlayedScript& script, std::int64_t ms);
