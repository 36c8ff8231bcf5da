/*
 * Carries levels and one-shots from the game thread through the queue into the synth, and turns
 * the volume setting into a gain.
 */
#include "sound/sound_link.h"

#include <algorithm>
#include <cmath>

void send_frame(SoundLink& link, const SoundFrame& frame) {
    SoundFrame sending = frame;
    if (link.holding) carry_one_shots(sending, link.held_back);
    if (link.queue.push(sending)) {
        link.holding = false;
        link.held_back = SoundFrame{};
        return;
    }
    // sending already includes what was held before, so a run of refused frames keeps the
    // strongest of each one-shot.
    carry_one_shots(link.held_back, sending);
    link.holding = true;
}

void fill(SoundLink& link, Synth& synth, float* stereo, int frames) {
    const bool silent = link.muted.load(std::memory_order_relaxed) || link.paused.load(std::memory_order_relaxed);
    SoundFrame frame;
    while (link.queue.pop(frame)) take_frame(synth, frame, !silent);
    render(synth, stereo, frames, silent ? 0.0f : volume_gain(link.volume.load(std::memory_order_relaxed)));
}

float volume_gain(int volume) {
    const int v = std::clamp(volume, 0, 100);
    if (v == 0) return 0;
    // Volume 50 gives 10^(-50 * 0.4 / 20) = 0.1.
    return std::pow(10.0f, static_cast<float>(v - 100) * VOLUME_DB_PER_STEP / 20.0f);
}
