/*
 * Flies the planned flight in a real window and judges the frame times against a yardstick, the
 * time of one alpha blend of a whole frame of the same size, so that the targets are not tied to
 * one machine's speed. Every recorded frame is filed under the phase of flight it belongs to, with
 * drawing and presenting kept apart. The game is closed before the yardstick is taken, and the
 * tables and verdicts come last. The result is true only if the slowest phase meets both targets.
 */
#include "bench/window_run.h"
#include "bench/start_steps.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"

namespace {

constexpr int DT_MS = 17;
constexpr std::uint64_t SEED = 1;
// The planned flight up to this many frames of its cruise: the ground and
// the climb cost the most to draw, and presenting costs the same in every phase.
constexpr int WINDOW_PHASES = 3;  // ground, climb, cruise
// 1000 frames of 17 ms are 17 s of cruise.
constexpr long CRUISE_FRAMES = 1000;
constexpr int YARDSTICK_REPEATS = 30;

// A frame in the window, drawing and presenting: median and 99th percentile
// in yardsticks.
constexpr double MEDIAN_TARGET = 0.6;
constexpr double P99_TARGET = 1;

// The three lists grow together, one entry a frame, so the same index means the same frame in
// each.
struct WindowPhase {
    std::vector<double> draw_ms;  // the frame up to presenting: simulation and drawing
    std::vector<double> present_ms;
    std::vector<double> frame_ms;  // both
};

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

bool run_in_window(const BenchOptions& options) {
    // Read before anything is started, so that the benchmark's own work does not show in it.
    const std::string load_at_start = load_average();
    auto game = std::make_unique<Game>();
    StartOptions start;
    // The yardstick blends a frame of the width and height in the options, so the game has to draw
    // at that size too.
    start.size_from_desktop = false;
    start.W = options.width;
    start.H = options.height;
    start.seed = SEED;
    start.present = options.present;
    StartTimes times;
    start.times = &times;
    start_up(*game, start);
    // Timed here, apart from the steps that start_up records in times.
    const double finishing = wall_ms();
    finish_start_up(*game);
    const double finish_ms = wall_ms() - finishing;
    double age_at_first_frame = 0;
    // A window shows what it is given at once; its events are only drained.
    SDL_SetWindowResizable(game->display.window, SDL_FALSE);

    std::array<WindowPhase, WINDOW_PHASES> phases;
    const FlightPlan plan = make_flight_plan();
    const std::vector<WindowEvent> no_events;
    double first_frame_ms = 0;
    while (phases[static_cast<std::size_t>(Phase::cruise)].frame_ms.size() < CRUISE_FRAMES) {
        // Stops a flight that never gathers its cruise frames, which would otherwise keep the loop
        // going without end.
        if (game->flight.frame >= MAX_FRAMES)
            throw std::runtime_error("not far enough after " + std::to_string(MAX_FRAMES) + " frames");
        // Pumping brings waiting events into SDL's queue and flushing throws them away. The frame
        // gets an empty list instead, so keys pressed or a mouse moved during the run cannot
        // change the planned flight.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const HeldKeys keys = keys_for_frame(plan, game->flight.frame + 1);
        // Read after the events and the plan's keys are dealt with, so neither counts in the
        // frame.
        const double started = wall_ms();
        if (run_frame(*game, DT_MS, keys, no_events) != FrameResult::running)
            throw std::runtime_error("the flight ended at frame " + std::to_string(game->flight.frame) +
                                     "; the flight plan no longer flies this aircraft");
        const double frame = wall_ms() - started;
        if (game->flight.frame == 1) {
            first_frame_ms = frame;
            // Asked for straight after the first frame, before any of the later ones can add to
            // the age.
            age_at_first_frame = process_age_ms();
        }
        const Phase phase = phase_of(plan, *game);
        // Has to come before the indexing below: phases has three entries, 0 to 2, and a later
        // phase would reach past its end. The frame that enters such a phase is not recorded.
        if (static_cast<int>(phase) >= WINDOW_PHASES) break;
        WindowPhase& costs = phases[static_cast<std::size_t>(phase)];
        costs.present_ms.push_back(game->display.present_ms);
        // Drawing is what remains of the frame: 9 ms with 2 ms of presenting leaves 7 ms.
        costs.draw_ms.push_back(frame - game->display.present_ms);
        costs.frame_ms.push_back(frame);
    }
    const long frames = game->flight.frame;
    // Copied, like the frame count, because the game is destroyed on the next line and both are
    // printed afterwards. With the game gone, its window and drawing do not compete with the
    // yardstick.
    const std::string offered = game->display.offered;
    game.reset();
    const BlendCost yard = frame_blend(options.width, options.height, YARDSTICK_REPEATS);

    std::printf("flightsim-bench --window: %ld frames of %d ms in a %dx%d window, clouds seeded with %llu\n", frames,
                DT_MS, options.width, options.height, static_cast<unsigned long long>(SEED));
    std::printf("%s\n", offered.c_str());
    std::printf("yardstick: one alpha blend of a whole %dx%d frame: %.3f ms (CPU %.3f ms, median of %d)\n",
                options.width, options.height, yard.wall_ms, yard.cpu_ms, YARDSTICK_REPEATS);
    std::printf("\nper phase, wall time: drawing (simulation and drawing), presenting, and the whole frame:\n");
    std::printf("  %-8s %7s %9s %7s %9s %7s %9s %7s %9s %7s %9s %7s\n", "phase", "frames", "draw med", "x yard",
                "pres med", "x yard", "pres p99", "x yard", "frame med", "x yard", "frame p99", "x yard");
    double worst_median = 0;
    double worst_p99 = 0;
    for (int n = 0; n < WINDOW_PHASES; ++n) {
        const WindowPhase& p = phases[static_cast<std::size_t>(n)];
        const double draw = quantile(p.draw_ms, 0.5);
        const double present = quantile(p.present_ms, 0.5);
        const double present_p99 = quantile(p.present_ms, 0.99);
        const double median = quantile(p.frame_ms, 0.5);
        const double p99 = quantile(p.frame_ms, 0.99);
        // The worst phase is kept, not a mean. With a yardstick of 5 ms and medians of 2, 2.5 and
        // 2 ms, the worst is 0.5, within the 0.6 allowed.
        worst_median = std::max(worst_median, median / yard.wall_ms);
        worst_p99 = std::max(worst_p99, p99 / yard.wall_ms);
        std::printf("  %-8s %7zu %6.3f ms %7.2f %6.3f ms %7.2f %6.3f ms %7.2f %6.3f ms %7.2f %6.3f ms %7.2f\n",
                    phase_name(static_cast<Phase>(n)), p.frame_ms.size(), draw, draw / yard.wall_ms, present,
                    present / yard.wall_ms, present_p99, present_p99 / yard.wall_ms, median, median / yard.wall_ms, p99,
                    p99 / yard.wall_ms);
    }
    std::printf("\nfirst frame: %.1f ms; load average at the start: %s, at the end: %s\n", first_frame_ms,
                load_at_start.c_str(), load_average().c_str());
    print_start_steps(times, finish_ms, first_frame_ms, age_at_first_frame);
    const bool median_met = worst_median <= MEDIAN_TARGET;
    const bool p99_met = worst_p99 <= P99_TARGET;
    std::printf("\ntargets:\n");
    std::printf("  frame median <= %.2fx yardstick in every phase (worst %.2fx): %s\n", MEDIAN_TARGET, worst_median,
                verdict(median_met));
    std::printf("  frame p99 <= %.2fx yardstick in every phase (worst %.2fx): %s\n", P99_TARGET, worst_p99,
                verdict(p99_met));
    std::printf("all targets %s\n", median_met && p99_met ? "met" : "NOT met");
    // Both limits include the exact value, so a worst p99 of just 1 yardstick still passes.
    return median_met && p99_met;
}
