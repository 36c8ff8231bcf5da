#pragma once

#include <atomic>

#include "sound/frame_queue.h"
#include "sound/synth.h"

// What the game thread and the audio thread share: the frames on their way,
// and the player's level, mute and pause as atomics. Nothing here locks,
// allocates or waits.
struct SoundLink {
    FrameQueue queue;
    std::atomic<int> volume{100};  // 0 to 100
    std::atomic<bool> muted{false};
    std::atomic<bool> paused{false};
    // Game thread only: one-shots of frames the full queue turned away.
    SoundFrame held_back;
    bool holding = false;
};

// Game thread: hands over a frame. When the queue is full the frame's
// one-shots wait for the next one; its levels are overtaken anyway.
void send_frame(SoundLink& link, const SoundFrame& frame);

// Audio thread: takes the frames sent so far and renders `frames` stereo
// samples at the player's level; exact silence when muted or paused, with
// the voices going on in time and the one-shots of those frames dropped.
void fill(SoundLink& link, Synth& synth, float* stereo, int frames);

// Each step of the volume is the same step of loudness: the level in
// decibels is linear in the volume, 0.4 dB a step, so 100 is full level,
// 75 is -10 dB, 50 is -20 dB, 1 is -39.6 dB; 0 is silence.
inline constexpr float VOLUME_DB_PER_STEP = 0.4f;

// The output level (a gain) for a volume from 0 to 100.
float volume_gain(int volume);
