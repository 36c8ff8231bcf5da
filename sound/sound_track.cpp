#include "sound/sound_track.h"

#include <cmath>

namespace {

constexpr int SAMPLES_PER_MS = SAMPLE_RATE / 1000;
// After an end of the game the sound rings out until it has fallen below
// -60 dBFS for a while, or for at most 5 s; after a script that simply
// stops, the flight's sound goes on a moment. Then the fade.
constexpr float QUIET_PEAK = 0.001f;  // -60 dBFS
constexpr int QUIET_FOR_MS = 100;
constexpr int RING_OUT_STEP_MS = 10;
constexpr int MAX_RING_OUT_MS = 5000;
constexpr int SHORT_RING_OUT_MS = 200;
constexpr int FADE_MS = 50;

void render_ms(SoundTrack& track, int ms) {
    const int frames = ms * SAMPLES_PER_MS;
    track.samples.resize(static_cast<std::size_t>(frames) * 2);
    fill(track.link, track.synth, track.samples.data(), frames);
    if (track.wav.file) write_wav(track.wav, track.samples.data(), frames);
    if (track.keep) track.keep->insert(track.keep->end(), track.samples.begin(), track.samples.end());
}

bool quiet(const std::vector<float>& samples) {
    for (const float x : samples)
        if (std::abs(x) >= QUIET_PEAK) return false;
    return true;
}

}  // namespace

void track_frame(SoundTrack& track, int dt_ms) { render_ms(track, dt_ms); }

void finish_track(SoundTrack& track, bool game_ended) {
    if (!game_ended) {
        render_ms(track, SHORT_RING_OUT_MS);
    } else {
        int quiet_ms = 0;
        for (int ms = 0; ms < MAX_RING_OUT_MS && quiet_ms < QUIET_FOR_MS; ms += RING_OUT_STEP_MS) {
            render_ms(track, RING_OUT_STEP_MS);
            quiet_ms = quiet(track.samples) ? quiet_ms + RING_OUT_STEP_MS : 0;
        }
    }
    track.link.paused = true;
    render_ms(track, FADE_MS);
    if (track.wav.file) finish_wav(track.wav);
}
