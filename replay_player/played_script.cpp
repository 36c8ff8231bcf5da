#include "replay_player/played_script.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The run that holds `frame` (1 to frames).
std::size_t run_of(const PlayedScript& script, std::int64_t frame) {
    const auto after = std::upper_bound(script.first_frame.begin(), script.first_frame.end(), frame);
    return static_cast<std::size_t>(after - script.first_frame.begin()) - 1;
}

}  // namespace

void add_run(PlayedScript& script, const FrameRun& run, const std::optional<WindowSize>& resize) {
    if (run.frames <= 0) return;
    script.runs.push_back(run);
    script.resizes.push_back(resize);
    script.first_frame.push_back(script.frames + 1);
    script.start_ms.push_back(script.flown_ms);
    script.frames += run.frames;
    script.flown_ms += run.frames * run.dt_ms;
}

FrameInput frame_input(const PlayedScript& script, std::int64_t frame) {
    if (frame < 1 || frame > script.frames) throw std::out_of_range("no such frame in the script");
    const std::size_t run = run_of(script, frame);
    FrameInput input;
    input.dt_ms = script.runs[run].dt_ms;
    input.keys = script.runs[run].keys;
    if (frame == script.first_frame[run]) input.resize = script.resizes[run];
    return input;
}

std::int64_t end_ms(const PlayedScript& script, std::int64_t frame) {
    if (frame <= 0) return 0;
    frame = std::min(frame, script.frames);
    const std::size_t run = run_of(script, frame);
    return script.start_ms[run] + (frame - script.first_frame[run] + 1) * script.runs[run].dt_ms;
}

std::int64_t frame_at_ms(const PlayedScript& script, std::int64_t ms) {
    if (script.runs.empty() || ms < script.runs[0].dt_ms) return 0;
    if (ms >= script.flown_ms) return script.frames;
    // The last run that starts by `ms`, then whole frames of it.
    const auto after = std::upper_bound(script.start_ms.begin(), script.start_ms.end(), ms);
    const std::size_t run = static_cast<std::size_t>(after - script.start_ms.begin()) - 1;
    const std::int64_t into = (ms - script.start_ms[run]) / script.runs[run].dt_ms;
    return script.first_frame[run] + into - 1;
}
