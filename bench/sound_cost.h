#pragma once

#include <atomic>
#include <thread>

#include "sound/sound_link.h"
#include "sound/synth.h"

// What the sound costs: the synthesis over the mission's flight, and an
// audio thread that fills 1024-sample buffers on a real-time schedule while
// the benchmark flies, counting the buffers it could not fill in time.

struct SynthesisCost {
    double sound_s = 0;  // seconds of sound rendered
    double cpu_ms = 0;   // CPU time of the synthesis alone
};

// Flies the mission's script headless, then times rendering its sound.
SynthesisCost measure_mission_synthesis(const char* script_path);

// A stand-in for the sound card: asks for a buffer every buffer's duration,
// as SDL's audio thread does, and counts an underrun when a buffer is not
// filled before the one ahead of it has played out.
struct AudioThread {
    AudioThread() = default;
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;
    ~AudioThread();  // stops the thread if still running

    SoundLink link;
    Synth synth;
    std::atomic<bool> stop{false};
    std::thread thread;
    long buffers = 0;
    long underruns = 0;
    double cpu_ms = 0;
    double seconds = 0;
    bool time_critical = false;  // the thread got the priority SDL gives its audio thread
};

void start_audio_thread(AudioThread& audio);
void stop_audio_thread(AudioThread& audio);

// Prints the figures and verdicts; true when both targets are met.
bool print_sound_cost(const SynthesisCost& synthesis, const AudioThread& audio);
