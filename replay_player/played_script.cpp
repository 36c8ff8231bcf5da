/*
 * Keeps a flight script as runs of identical frames in four parallel vectors, one entry per run,
 * and answers lookups by frame or by time. Adding and cutting keep those vectors equally long and
 * the two totals in step with them. The lookups rely on this: they binary-search the run starts,
 * which ascend, then count whole frames inside the run found.
 */
#include "replay_player/played_script.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The run that holds `frame` (1 to frames).
std::size_t run_of(const PlayedScript& script, std::int64_t frame) {
    const auto after = std::upper_bound(script.first_frame.begin(), script.first_frame.end(), frame);
    // The run before the first one that starts later: with starts 1 and 11, frame 10 gives run 0
    // and frame 11 gives run 1.
    return static_cast<std::size_t>(after - script.first_frame.begin()) - 1;
}

}  // namespace

void add_run(PlayedScript& script, const FrameRun& run, const std::optional<WindowSize>& resize) {
    // An empty run is dropped along with its resize; kept, it would share its first frame with the
    // next run.
    if (run.frames <= 0) return;
    script.runs.push_back(run);
    script.resizes.push_back(resize);
    // Both starts are taken from the totals before this run is added to them.
    script.first_frame.push_back(script.frames + 1);
    script.start_ms.push_back(script.flown_ms);
    script.frames += run.frames;
    script.flown_ms += run.frames * run.dt_ms;
}

void add_frame(PlayedScript& script, int dt_ms, const HeldKeys& keys, const std::optional<WindowSize>& resize) {
    // A resize is stored only for a run's first frame, so it has to open a new run.
    if (!resize && !script.runs.empty()) {
        FrameRun& last = script.runs.back();
        if (last.dt_ms == dt_ms && last.keys == keys && last.frames < MAX_LINE_FRAMES) {
            ++last.frames;
            ++script.frames;
            script.flown_ms += dt_ms;
            return;
        }
    }
    add_run(script, FrameRun{1, dt_ms, keys}, resize);
}

void cut_script(PlayedScript& script, std::int64_t frames) {
    if (frames >= script.frames) return;
    frames = std::max<std::int64_t>(frames, 0);
    // The runs that start after the cut go; the one it falls in is shortened.
    std::size_t keep = 0;
    while (keep < script.runs.size() && script.first_frame[keep] <= frames) ++keep;
    script.runs.resize(keep);
    script.resizes.resize(keep);
    script.first_frame.resize(keep);
    script.start_ms.resize(keep);
    // With runs starting at 1 and 11, a cut after frame 12 leaves the second 12 - 11 + 1 = 2
    // frames.
    if (keep > 0) script.runs.back().frames = frames - script.first_frame.back() + 1;
    script.frames = frames;
    script.flown_ms = keep > 0 ? script.start_ms.back() + script.runs.back().frames * script.runs.back().dt_ms : 0;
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
    // With 10 frames of 16 ms, then 20 ms ones, 200 ms is 40 into the second run: 11 + 2 - 1 =
    // frame 12. At 170 ms none of that run has ended, which gives frame 10.
    return script.first_frame[run] + into - 1;
}
