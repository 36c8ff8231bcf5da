#pragma once

#include <cstdint>

#include "sound/sound_link.h"
#include "sound/synth.h"

// The sound card, through SDL's audio: 48 kHz stereo floats, filled by the
// game's own synthesis in SDL's audio thread. The callback takes frames from
// the link and never allocates, locks or waits.
struct AudioDevice {
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();  // fades out, then closes the device

    std::uint32_t id = 0;  // 0: no device
    SoundLink link;
    Synth synth;
};

// Samples per device buffer: about 21 ms at 48 kHz.
inline constexpr int AUDIO_BUFFER_SAMPLES = 1024;

// Opens the default device and starts it at `volume` (0-100), muted if asked.
// Without one the game runs silent: one line on standard error says why
// (SDL's reason), and the result is false. Never an error.
bool open_audio(AudioDevice& audio, int volume, bool muted);

// Pauses the sound (a fade out within 50 ms) or resumes it.
void pause_sound(SoundLink& link, bool paused);
// M: sound off or on again.
void toggle_mute(SoundLink& link);
