#include "app/audio_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// Lets the last fade finish before the device stops (ms).
constexpr Uint32 CLOSING_FADE_MS = 45;

void SDLCALL fill_device(void* user, Uint8* stream, int bytes) {
    auto* audio = static_cast<AudioDevice*>(user);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    fill(audio->link, audio->synth, reinterpret_cast<float*>(stream), frames);
}

// Standard error silenced while SDL tries the sound drivers: without a sound
// card the ALSA library writes lines of its own there, and the game's one
// line with SDL's reason says it all.
struct QuietStderr {
    int kept = -1;
    QuietStderr() {
        std::fflush(stderr);
        kept = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (kept >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (kept < 0) return;
        ::dup2(kept, STDERR_FILENO);
        ::close(kept);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

}  // namespace

AudioDevice::~AudioDevice() {
    if (id == 0) return;
    link.paused = true;
    SDL_Delay(CLOSING_FADE_MS);
    SDL_CloseAudioDevice(id);
}

bool open_audio(AudioDevice& audio, int volume, bool muted) {
    audio.link.volume = volume;
    audio.link.muted = muted;
    std::optional<QuietStderr> quiet(std::in_place);
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        std::fprintf(stderr, "flightsim: no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = AUDIO_BUFFER_SAMPLES;
    want.callback = fill_device;
    want.userdata = &audio;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes, so the synthesis always runs at 48 kHz.
    audio.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    quiet.reset();
    if (audio.id == 0) {
        std::fprintf(stderr, "flightsim: no sound: %s\n", SDL_GetError());
        return false;
    }
    SDL_PauseAudioDevice(audio.id, 0);
    return true;
}

void pause_sound(SoundLink& link, bool paused) { link.paused = paused; }

void toggle_mute(SoundLink& link) { link.muted = !link.muted; }
