#pragma once

#include "sound/sound_frame.h"
#include "sound/voices.h"

// The whole sound of the flight: every voice, fed frame by frame, rendered
// to interleaved stereo samples at SAMPLE_RATE. The same code runs in the
// game's audio callback and offline in the replay tool and the tests.
struct Synth {
    SoundFrame levels;  // the latest frame's continuous levels
    bool crashed = false;
    Engines engines;
    Airflow airflow;
    Wheels wheels;
    Motors motors;
    Warnings warnings;
    Ends ends;
    bool started = false;  // a frame has come: until then, silence and no time
    int step_left = 0;     // samples left in the current control step
    float master = 0;      // the output level, ramped toward its target
};

// How long the output takes to fade fully in or out (s): a pause is silent
// within this time, and nothing starts or stops with a click.
inline constexpr float MASTER_FADE_S = 0.02f;

// A new frame: its continuous levels replace the last ones, its one-shots
// start. Unheard (muted or paused), its one-shots are dropped: a sound
// struck while nobody listens is not played late.
void take_frame(Synth& synth, const SoundFrame& frame, bool heard = true);

// Renders `frames` stereo samples (2 floats each) at the output level
// `master_target` (0 to 1). At level 0, once faded, the output is exactly
// zero, yet the voices go on in time, so the sound comes back as the
// aircraft is then. Before the first frame it is silence, and no time passes
// for the voices: they begin from the flight's first frame.
void render(Synth& synth, float* stereo, int frames, float master_target);
