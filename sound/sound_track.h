#pragma once

#include <vector>

#include "sound/sound_link.h"
#include "sound/synth.h"
#include "sound/wav_file.h"

// A flight's sound rendered offline into a WAV file, frame by frame, by
// the same link and synthesis the game's audio callback runs.
struct SoundTrack {
    SoundLink link;
    Synth synth;
    WavWriter wav;
    std::vector<float> samples;          // one frame's, kept for its room
    std::vector<float>* keep = nullptr;  // when given, every sample is also added here
};

// After a frame has sent its sound: renders its `dt_ms` milliseconds.
void track_frame(SoundTrack& track, int dt_ms);

// After the last frame: lets the sounds ring out (after an end of the game
// until they fall below -60 dBFS, at most 5 s; a moment otherwise), fades
// out and completes the file.
void finish_track(SoundTrack& track, bool game_ended);
