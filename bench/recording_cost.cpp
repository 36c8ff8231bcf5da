/*
 * Two headless games started from the same options fly the same planned keys and frame times, and
 * after each frame of the second one its recorder is called as well. Measuring collects per-frame
 * samples of the thread's CPU time, and printing reduces them to quantiles and judges the
 * recorder's median against the plain frame's. The recorder has to be started and given its start
 * record before the first frame, and finished before the file is read back for its size.
 */
#include "bench/recording_cost.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"
#include "script/flight_recorder.h"

namespace {

constexpr long FRAMES = 3000;
// A 60 Hz frame limiter measures whole milliseconds: 17, 17, 16, ... so
// nearly every frame of a real recording starts a new line.
constexpr int FRAME_TIMES_MS[] = {17, 17, 16};
constexpr double ADDED_MEDIAN_TARGET = 0.01;  // of the median frame

// Counts only what the calling thread burns, so waiting and other processes add nothing; work
// handed to another thread would not show up either.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A flight that ends early throws, so a returned result holds samples for all 3000 frames.
void fly(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    if (run_frame(game, dt_ms, keys, events) != FrameResult::running)
        throw std::runtime_error("the recorded flight ended at frame " + std::to_string(game.flight.frame));
}

}  // namespace

RecordingCost measure_recording_cost(int width, int height, std::uint64_t seed) {
    StartOptions options;
    options.W = width;
    options.H = height;
    options.seed = seed;
    const auto plain = start_headless(options);
    const auto recorded = start_headless(options);
    const FlightPlan plan = make_flight_plan();
    const std::vector<WindowEvent> no_events;

    // The process id in the name keeps benchmarks running at the same time out of each other's
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("flightsim-bench-" + std::to_string(::getpid()) + ".flight"))
            .string();
    FlightRecorder recorder;
    start_recording(recorder, path);
    record_start(recorder, seed, recorded->flight.objectives.target_altitude, width, height);

    RecordingCost cost;
    for (long n = 1; n <= FRAMES; ++n) {
        // Counting from 1 gives indices 1, 2, 0, ..., so the frames last 17, 16, 17 ms and so on:
        // 50 ms for each three.
        const int dt_ms = FRAME_TIMES_MS[static_cast<std::size_t>(n) % std::size(FRAME_TIMES_MS)];
        const HeldKeys keys = keys_for_frame(plan, n);
        double start = thread_cpu_ms();
        fly(*plain, dt_ms, keys, no_events);
        cost.plain_ms.push_back(thread_cpu_ms() - start);

        start = thread_cpu_ms();
        fly(*recorded, dt_ms, keys, no_events);
        // One reading splits the interval: start to end is the recorded frame, flown to end the
        // recording alone.
        const double flown = thread_cpu_ms();
        record_game_frame(recorder, dt_ms, keys, no_events);
        const double end = thread_cpu_ms();
        cost.recorded_ms.push_back(end - start);
        cost.recorder_ms.push_back(end - flown);
    }
    const double start = thread_cpu_ms();
    finish_recording(recorder, final_state(recorder, *recorded->flight.plane, recorded->flight.objectives, recorded->flight.end));
    cost.finish_ms = thread_cpu_ms() - start;

    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        ++cost.lines;
        // getline drops the newline, so one is added back: a line of 40 characters counts as 41
        // bytes.
        cost.bytes += static_cast<long>(line.size()) + 1;
    }
    std::filesystem::remove(path);
    return cost;
}

bool print_recording_cost(const RecordingCost& cost) {
    const double plain = quantile(cost.plain_ms, 0.5);
    const double recorded = quantile(cost.recorded_ms, 0.5);
    const double recorder = quantile(cost.recorder_ms, 0.5);
    std::printf(
        "\nrecording (flightsim --record): the first %zu frames flown twice side by side, frame times "
        "17/17/16 ms\n",
        cost.plain_ms.size());
    std::printf("  %-22s median %6.3f ms, p99 %6.3f ms\n", "not recorded:", plain, quantile(cost.plain_ms, 0.99));
    std::printf("  %-22s median %6.3f ms, p99 %6.3f ms\n", "recorded:", recorded, quantile(cost.recorded_ms, 0.99));
    std::printf("  %-22s median %6.4f ms, p99 %6.4f ms, max %6.4f ms; at the end %.3f ms; %ld lines, %ld bytes\n",
                "the recording alone:", recorder, quantile(cost.recorder_ms, 0.99), quantile(cost.recorder_ms, 1.0),
                cost.finish_ms, cost.lines, cost.bytes);
    // Judged by the recorder's own median, not by the difference of the two flights' medians. With
    // a plain median of 2 ms the limit is 0.02 ms.
    const bool met = recorder <= ADDED_MEDIAN_TARGET * plain;
    std::printf("  recording adds at most %.0f%% to the median frame (%.3f%%): %s\n", ADDED_MEDIAN_TARGET * 100,
                100 * recorder / plain, met ? "met" : "NOT MET");
    return met;
}
