/*
 * Two headless games get the same seed and keys, one of them with a weather set before its first
 * frame. The aircraft of the weather flight is copied ahead of each frame, and these states are
 * then run through blow_on in a timed loop of their own. The medians of both flights are printed
 * for comparison only; the verdict sets the mean step against the still-air median.
 */
#include "bench/weather_cost.h"

#include <time.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"
#include "weather/weather.h"

namespace {

constexpr long FRAMES = 3000;
constexpr int DT_MS = 17;
constexpr int STEP_REPEATS = 100;             // the flown states, timed this many times over
constexpr double ADDED_MEDIAN_TARGET = 0.02;  // of the median frame
// The stormy preset's wind and gusts, and a microburst ahead of the climb.
constexpr double BURST_CORE = 8000;  // m

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Throws when the flight ends, so neither set of samples can come back shorter than the other.
void fly(Game& game, const HeldKeys& keys) {
    static const std::vector<WindowEvent> no_events;
    if (run_frame(game, DT_MS, keys, no_events) != FrameResult::running)
        throw std::runtime_error("the flight in weather ended at frame " + std::to_string(game.flight.frame));
}

}  // namespace

WeatherCost measure_weather_cost(int width, int height, std::uint64_t seed) {
    StartOptions options;
    options.W = width;
    options.H = height;
    options.seed = seed;
    const auto plain = start_headless(options);
    const auto windy = start_headless(options);
    const WeatherPreset& stormy = *find_weather_preset("stormy");
    Microburst burst;
    burst.core = BURST_CORE;
    const WeatherSettings sky{stormy.wind, stormy.gusts, burst};
    // Emplaced before the first frame so that every timed frame of this game has weather.
    windy->flight.weather.emplace(sky, seed);
    const FlightPlan plan = make_flight_plan();

    WeatherCost cost;
    std::vector<Plane> states;
    states.reserve(FRAMES);
    for (long n = 1; n <= FRAMES; ++n) {
        // Keys follow the frame number, not the aircraft's state, so both games get the same input
        // even after the wind has driven their flights apart.
        const HeldKeys keys = keys_for_frame(plan, n);
        double start = thread_cpu_ms();
        fly(*plain, keys);
        cost.plain_ms.push_back(thread_cpu_ms() - start);
        // Copied outside the timed stretch and before the frame, so the first state is the one the
        // flight started from.
        states.push_back(*windy->flight.plane);
        start = thread_cpu_ms();
        fly(*windy, keys);
        cost.weather_ms.push_back(thread_cpu_ms() - start);
    }
    // One step is far below the clock's grain: many are timed together.
    Weather weather(sky, seed);
    double sink = 0;
    const double start = thread_cpu_ms();
    for (int r = 0; r < STEP_REPEATS; ++r)
        for (Plane& p : states) {
            // One Weather runs on through all the passes without being reseeded, and whatever a
            // step writes to an aircraft is still there in the next pass. The step is given in
            // seconds, 0.017.
            blow_on(weather, p, DT_MS / 1000.0);
            sink += p.wind_horizontal;
        }
    cost.steps = static_cast<long>(states.size()) * STEP_REPEATS;
    // 3000 states times 100 passes are 300,000 steps, so 30 ms in total would be 0.0001 ms a step.
    cost.step_ms = (thread_cpu_ms() - start) / static_cast<double>(cost.steps);
    // Keeps the steps from being optimised away.
    if (sink == 1e300) std::printf("%g\n", sink);
    return cost;
}

bool print_weather_cost(const WeatherCost& cost) {
    const double plain = quantile(cost.plain_ms, 0.5);
    const double windy = quantile(cost.weather_ms, 0.5);
    std::printf("\nweather (--weather stormy and a microburst): the first %zu frames flown twice side by side\n",
                cost.plain_ms.size());
    std::printf("  %-22s median %6.3f ms, p99 %6.3f ms\n", "in still air:", plain, quantile(cost.plain_ms, 0.99));
    std::printf("  %-22s median %6.3f ms, p99 %6.3f ms\n", "in the weather:", windy, quantile(cost.weather_ms, 0.99));
    std::printf("  %-22s %.5f ms a frame (mean of %ld steps)\n", "the weather's step:", cost.step_ms, cost.steps);
    // With a still-air median of 2 ms, the step may take up to 0.04 ms.
    const bool met = cost.step_ms <= ADDED_MEDIAN_TARGET * plain;
    std::printf("  weather adds at most %.0f%% to the median frame (%.3f%%): %s\n", ADDED_MEDIAN_TARGET * 100,
                100 * cost.step_ms / plain, met ? "met" : "NOT MET");
    return met;
}
