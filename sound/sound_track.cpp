#include "sound/sound_track.h"

namespace {

constexpr int SAMPLES_PER_MS = SAMPLE_RATE / 1000;
// How long the sound goes on after the last frame (ms): a crash or the
// chime rings out; otherwise only the fade.
constexpr int RING_OUT_MS = 3000;
constexpr int SHORT_RING_OUT_MS = 200;
constexpr int FADE_MS = 50;

void render_ms(SoundTrack& track, int ms) {
    const int frames = ms * SAMPLES_PER_MS;
    track.samples.resize(static_cast<std::size_t>(frames) * 2);
    fill(track.link, track.synth, track.samples.data(), frames);
    if (track.wav.file) write_wav(track.wav, track.samples.data(), frames);
    if (track.keep) track.keep->insert(track.keep->end(), track.samples.begin(), track.samples.end());
}

}  // namespace

void track_frame(SoundTrack& track, int dt_ms) { render_ms(track, dt_ms); }

void finish_track(SoundTrack& track, bool game_ended) {
    render_ms(track, game_ended ? RING_OUT_MS : SHORT_RING_OUT_MS);
    track.link.paused = true;
    render_ms(track, FADE_MS);
    if (track.wav.file) finish_wav(track.wav);
}
