/*
 * Sound is costed in two ways: a scripted flight is flown first and its sound rendered afterwards
 * under a CPU clock, and a separate thread fills buffers against deadlines while other work goes
 * on. In both, SoundFrames reach a Synth by way of a SoundLink. The audio thread's counters are
 * plain fields that it writes itself, so they are to be read only after stop_audio_thread has
 * joined it.
 */
#include "bench/sound_cost.h"

#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "app/audio_device.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"
#include "script/flight_script.h"

namespace {

constexpr double SYNTHESIS_SHARE_TARGET = 0.03;  // of one core

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One game frame's length and the sound frames it queued, in order; there may be none or several.
struct HeardFrame {
    int dt_ms;
    std::vector<SoundFrame> sent;
};

void run_audio(AudioThread& audio) {
    // As SDL's own audio thread asks for itself.
    audio.time_critical = SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL) == 0;
    using clock = std::chrono::steady_clock;
    // Multiplied before dividing to keep the precision: 1024 samples at 48 kHz give 21,333,333 ns.
    const auto period = std::chrono::nanoseconds(1'000'000'000LL * AUDIO_BUFFER_SAMPLES / SAMPLE_RATE);
    std::vector<float> buffer(2 * std::size_t{AUDIO_BUFFER_SAMPLES});
    const double cpu_start = thread_cpu_ms();
    const auto start = clock::now();
    auto due = start;
    // Relaxed order is enough because the flag guards no data: the join is what makes the counters
    // visible. It is looked at once per buffer, so stopping can take about a period.
    while (!audio.stop.load(std::memory_order_relaxed)) {
        // Sleeping until a fixed time, not for a duration, keeps fill times and late wake-ups from
        // adding up.
        std::this_thread::sleep_until(due);
        fill(audio.link, audio.synth, buffer.data(), AUDIO_BUFFER_SAMPLES);
        ++audio.buffers;
        const auto done = clock::now();
        // The buffer ahead of this one plays out at due + period.
        if (done > due + period) {
            // With a 21.3 ms period, a buffer due at 0 and done at 25 ms is late. The schedule
            // restarts from 25, so the next is due at 46.3 and one delay is not counted again and
            // again.
            ++audio.underruns;
            due = done;  // the card plays silence and starts again
        }
        due += period;
    }
    audio.cpu_ms = thread_cpu_ms() - cpu_start;
    audio.seconds = std::chrono::duration<double>(clock::now() - start).count();
}

}  // namespace

SynthesisCost measure_mission_synthesis(const char* script_path) {
    std::ifstream in(script_path);
    if (!in) throw std::runtime_error(std::string("cannot open ") + script_path);
    const FlightScript script = parse_script(in);
    StartOptions start;
    start.draw = false;
    start.seed = script.seed;
    const auto game = start_headless(start);
    if (script.target) game->flight.objectives = make_objectives(*script.target);
    SoundLink link;
    game->sound = &link;
    // The frames' sound first, so the synthesis is timed alone.
    std::vector<HeardFrame> frames;
    const std::vector<WindowEvent> no_events;
    bool running = true;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames && running; ++n) {
            // The frame that ends the flight is still kept; after it the remaining runs fly no
            // frames.
            running = run_frame(*game, run.dt_ms, run.keys, no_events) == FrameResult::running;
            // The queue is emptied after every frame, so each sound frame stays with the game
            // frame that sent it.
            HeardFrame heard{run.dt_ms, {}};
            SoundFrame f;
            while (link.queue.pop(f)) heard.sent.push_back(f);
            frames.push_back(std::move(heard));
        }
    Synth synth;
    std::vector<float> samples;
    SynthesisCost cost;
    for (const HeardFrame& frame : frames) {
        // A 17 ms frame gives 17 * 48000 / 1000 = 816 samples, each a left and right float in the
        // buffer.
        const int count = frame.dt_ms * SAMPLE_RATE / 1000;
        // Resized before the clock is read, so allocation is not counted as synthesis.
        samples.resize(2 * static_cast<std::size_t>(count));
        const double before = thread_cpu_ms();
        for (const SoundFrame& f : frame.sent) take_frame(synth, f);
        render(synth, samples.data(), count, 1.0f);
        cost.cpu_ms += thread_cpu_ms() - before;
        cost.sound_s += count / static_cast<double>(SAMPLE_RATE);
    }
    return cost;
}

AudioThread::~AudioThread() { stop_audio_thread(*this); }

// std::ref is needed because std::thread copies its arguments and AudioThread cannot be copied.
// The object must stay alive until the join.
void start_audio_thread(AudioThread& audio) { audio.thread = std::thread(run_audio, std::ref(audio)); }

// A thread never started or already joined is not joinable, so the destructor may call this again
// after an explicit stop.
void stop_audio_thread(AudioThread& audio) {
    audio.stop = true;
    if (audio.thread.joinable()) audio.thread.join();
}

bool print_sound_cost(const SynthesisCost& synthesis, const AudioThread& audio) {
    // Both sides are in milliseconds: 900 ms of CPU time for 60 s of sound is a share of 0.015,
    // within the target.
    const double share = synthesis.cpu_ms / (synthesis.sound_s * 1000);
    std::printf("\nsound: the mission's %.1f s of sound (48 kHz stereo) synthesised in %.1f ms of CPU time\n",
                synthesis.sound_s, synthesis.cpu_ms);
    const bool cheap = share <= SYNTHESIS_SHARE_TARGET;
    std::printf("  synthesis at most %.0f%% of one core (%.3f%%): %s\n", SYNTHESIS_SHARE_TARGET * 100, share * 100,
                cheap ? "met" : "NOT MET");
    std::printf(
        "  during the planned flight (%.1f s): %ld buffers of %d samples filled on a real-time schedule, "
        "audio thread %.3f%% of one core\n",
        audio.seconds, audio.buffers, AUDIO_BUFFER_SAMPLES, 100 * audio.cpu_ms / (audio.seconds * 1000));
    const bool no_underrun = audio.underruns == 0;
    std::printf("  the audio thread %s time-critical priority, as SDL's own asks\n",
                audio.time_critical ? "has" : "could not get");
    std::printf("  no underrun (%ld): %s\n", audio.underruns, no_underrun ? "met" : "NOT MET");
    return cheap && no_underrun;
}
