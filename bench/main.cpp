// The frame-cost benchmark: flies long scripted flights headless through the
// game's own frame and tells what a frame costs in each phase against the
// cost of one alpha blend of a whole frame of the same size.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/creation_counts.h"
#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "bench/options.h"
#include "bench/output_cost.h"
#include "bench/player_cost.h"
#include "bench/recording_cost.h"
#include "bench/sound_cost.h"
#include "bench/weather_cost.h"
#include "bench/window_run.h"
#include "app/asset_dir.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"
#include "render/image.h"
#include "render/scenery.h"

namespace {

constexpr int DT_MS = 17;
constexpr std::uint64_t SEED = 1;
// Enough blends for a steady median at 960x720, fewer on bigger frames.
constexpr int YARDSTICK_REPEATS = 300;
constexpr int MIN_YARDSTICK_REPEATS = 30;
constexpr double DEFAULT_PIXELS = static_cast<double>(DEFAULT_WINDOW_SIZE.w) * DEFAULT_WINDOW_SIZE.h;

// An hour at rest on the runway, one frame in PARKED_DRAW_EVERY drawn.
constexpr long PARKED_FRAMES = 3600L * 1000 / DT_MS;
constexpr long PARKED_DRAW_EVERY = 50;
// The long flight: far past the last airport, one frame in LONG_DRAW_EVERY
// drawn; the rules and culling are timed over RULES_FRAMES frames from each
// of the two distances.
constexpr double LONG_DISTANCE_M = 1000e3;
constexpr double NEAR_DISTANCE_M = 10e3;
constexpr long LONG_DRAW_EVERY = 100;
constexpr long RULES_FRAMES = 2000;
constexpr long LONG_MAX_FRAMES = 400000;

// Targets: frame costs in yardsticks (one blend of a whole frame), the rest absolute.
struct Targets {
    double median;
    double p99;
};
constexpr Targets SMALL_FRAME_TARGETS{0.5, 1};     // up to 960x720
constexpr Targets LARGE_FRAME_TARGETS{0.35, 0.6};  // bigger frames
constexpr double TAKE_OFF_P99_TARGET = 3;
constexpr double LONG_RULES_GROWTH_TARGET = 2;
constexpr double RSS_TARGET_MB = 150;
constexpr double FIRST_FRAME_TARGET_MS = 300;

// A frame's cost: wall time (how long the frame takes, drawing spread over
// the drawing threads) and the CPU time of all threads.
struct FrameCost {
    double wall_ms;
    double cpu_ms;
};

template <typename F>
FrameCost timed(F&& work) {
    const double wall = wall_ms();
    const double cpu = process_cpu_ms();
    work();
    return {wall_ms() - wall, process_cpu_ms() - cpu};
}

struct PhaseCosts {
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;
    std::size_t clouds_at_end = 0;
    std::size_t most_clouds = 0;

    void add(const FrameCost& cost, std::size_t clouds) {
        wall_ms.push_back(cost.wall_ms);
        cpu_ms.push_back(cost.cpu_ms);
        clouds_at_end = clouds;
        most_clouds = std::max(most_clouds, clouds);
    }
};

struct Measurements {
    std::array<PhaseCosts, PHASE_COUNT> phases;
    double first_frame_wall_ms = 0;  // from the process's start
    double first_frame_cpu_ms = 0;
    double planned_flight_rss_mb = 0;  // peak after the planned flight
    // What the frames of the planned flight after the first made.
    CreationCounts made;
    long frames_making_images = 0;  // frames that made a surface or texture
    long frames_turning_twice = 0;  // frames that turned the aircraft more than once
    long planned_frames = 0;
    double planned_end_position = 0;
    double planned_end_altitude = 0;
    double planned_end_speed = 0;
    // Rules and cloud culling of one undrawn frame of the long flight.
    std::vector<double> near_rules_ms;  // from 10 km
    std::vector<double> far_rules_ms;   // from 1,000 km
    double long_end_position = 0;
    std::size_t long_end_clouds = 0;
};

PhaseCosts& costs_of(Measurements& m, Phase phase) { return m.phases[static_cast<std::size_t>(phase)]; }

std::unique_ptr<Game> start(const BenchOptions& options) {
    StartOptions start;
    start.W = options.width;
    start.H = options.height;
    start.seed = SEED;
    return start_headless(start);
}

// One frame; throws when the flight ends, so that no figure comes from
// another flight than planned.
void fly_frame(Game& game, const HeldKeys& keys) {
    static const std::vector<WindowEvent> no_events;
    if (run_frame(game, DT_MS, keys, no_events) != FrameResult::running)
        throw std::runtime_error("the flight ended at frame " + std::to_string(game.flight.frame) +
                                 "; the flight plan no longer flies this aircraft");
}

// The planned flight, every frame drawn and timed.
void fly_planned(const BenchOptions& options, Measurements& m, AudioThread& audio) {
    const auto game = start(options);
    // The sound is heard all along, as in the game.
    game->sound = &audio.link;
    start_audio_thread(audio);
    const FlightPlan plan = make_flight_plan();
    long far_frames = 0;
    while (!flight_done(*game, far_frames)) {
        if (game->flight.frame >= MAX_FRAMES)
            throw std::runtime_error("not far enough after " + std::to_string(MAX_FRAMES) + " frames");
        const HeldKeys keys = keys_for_frame(plan, game->flight.frame + 1);
        const CreationCounts before = creation_counts();
        const FrameCost cost = timed([&] { fly_frame(*game, keys); });
        const CreationCounts made = creation_counts() - before;

        if (game->flight.frame == 1) {
            m.first_frame_wall_ms = process_age_ms();
            m.first_frame_cpu_ms = process_cpu_ms();
        } else {
            m.made = m.made + made;
            if (made.surfaces + made.textures > 0) ++m.frames_making_images;
            if (made.turned_sprites > 1) ++m.frames_turning_twice;
        }
        const Phase phase = phase_of(plan, *game);
        costs_of(m, phase).add(cost, game->flight.clouds.size());
        if (phase == Phase::far_flight) ++far_frames;
    }
    stop_audio_thread(audio);
    m.planned_frames = game->flight.frame;
    m.planned_end_position = game->flight.plane->position;
    m.planned_end_altitude = game->flight.plane->altitude;
    m.planned_end_speed = game->flight.plane->horizontal_speed;
    m.planned_flight_rss_mb = peak_rss_mb();
}

// An hour at rest on the runway while clouds pile up ahead, then the
// planned take-off through them, timed until the pile is behind the view.
void fly_parked(const BenchOptions& options, Measurements& m) {
    const auto game = start(options);
    const FlightPlan plan = make_flight_plan();
    const HeldKeys at_rest{};
    for (long n = 1; n <= PARKED_FRAMES; ++n) {
        game->drawing = n % PARKED_DRAW_EVERY == 0;
        const FrameCost cost = timed([&] { fly_frame(*game, at_rest); });
        if (game->drawing) costs_of(m, Phase::parked).add(cost, game->flight.clouds.size());
    }
    game->drawing = true;
    const double pile_end = game->flight.clouds.right_end(game->images.cloud_image->w, game->flight.view.pixel_to_length);
    for (long n = 1; game->flight.view.position_range_screen.first < pile_end; ++n) {
        if (n > plan.level_off_frame) throw std::runtime_error("the take-off never left the parked clouds behind");
        const HeldKeys keys = keys_for_frame(plan, n);
        const FrameCost cost = timed([&] { fly_frame(*game, keys); });
        costs_of(m, Phase::take_off).add(cost, game->flight.clouds.size());
    }
}

// The planned flight on and on, far past the last airport: one frame in
// LONG_DRAW_EVERY drawn; the rules and the choice of the clouds in view
// timed apart near the start and far out.
void fly_long(const BenchOptions& options, Measurements& m) {
    const auto game = start(options);
    const FlightPlan plan = make_flight_plan();
    long near_from = 0;
    long far_from = 0;
    while (far_from == 0 || game->flight.frame < far_from + RULES_FRAMES) {
        if (game->flight.frame >= LONG_MAX_FRAMES)
            throw std::runtime_error("not " + std::to_string(LONG_DISTANCE_M / 1000) + " km far after " +
                                     std::to_string(LONG_MAX_FRAMES) + " frames");
        const double position = game->flight.plane->position;
        if (near_from == 0 && position >= NEAR_DISTANCE_M) near_from = game->flight.frame;
        if (far_from == 0 && position >= LONG_DISTANCE_M) far_from = game->flight.frame;
        const HeldKeys keys = keys_for_frame(plan, game->flight.frame + 1);
        const bool near = near_from > 0 && game->flight.frame < near_from + RULES_FRAMES;
        const bool far = far_from > 0;
        game->drawing = !near && !far && (game->flight.frame + 1) % LONG_DRAW_EVERY == 0;
        const FrameCost cost = timed([&] {
            fly_frame(*game, keys);
            if (near || far)
                choose_clouds(game->clouds_to_draw, game->flight.view, game->flight.W, game->flight.H, game->flight.clouds, game->cloud_images,
                              game->cloud_shapes, game->images.cloud_image->w);
        });
        if (game->drawing) costs_of(m, Phase::long_flight).add(cost, game->flight.clouds.size());
        if (near) m.near_rules_ms.push_back(cost.wall_ms);
        if (far) m.far_rules_ms.push_back(cost.wall_ms);
    }
    m.long_end_position = game->flight.plane->position;
    m.long_end_clouds = game->flight.clouds.size();
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

struct Yardstick {
    double wall_ms;
    double cpu_ms;
    int repeats;
};

// Prints the figures and the targets; true when every target is met.
bool report(const BenchOptions& options, const Measurements& m, const Yardstick& yard, double rss_mb,
            const std::string& load_at_start) {
    const int w = options.width;
    const int h = options.height;
    std::printf("flightsim-bench: %ld frames of %d ms at %dx%d, clouds seeded with %llu\n", m.planned_frames, DT_MS, w,
                h, static_cast<unsigned long long>(SEED));
    std::printf("  ended at %.0f m, %.0f m high, %.1f m/s\n", m.planned_end_position, m.planned_end_altitude,
                m.planned_end_speed);
    std::printf("  then %ld frames (an hour) at rest on the runway, one in %ld drawn, and the take-off after them\n",
                PARKED_FRAMES, PARKED_DRAW_EVERY);
    std::printf("  then a flight to %.0f km, one frame in %ld drawn; it ended with %zu clouds alive\n",
                m.long_end_position / 1000, LONG_DRAW_EVERY, m.long_end_clouds);
    std::printf("yardstick: one alpha blend of a whole %dx%d frame: %.3f ms (CPU %.3f ms, median of %d)\n", w, h,
                yard.wall_ms, yard.cpu_ms, yard.repeats);

    const Targets targets = static_cast<double>(w) * h <= DEFAULT_PIXELS ? SMALL_FRAME_TARGETS : LARGE_FRAME_TARGETS;
    std::printf("\nframe time (simulation and all drawing, on all drawing threads), per phase:\n");
    std::printf("  %-8s %7s %9s %7s %9s %7s %9s %14s\n", "phase", "frames", "median", "x yard", "p99", "x yard",
                "CPU med", "clouds (max)");
    double worst_median = 0;
    double worst_p99 = 0;
    double take_off_p99 = 0;
    for (int n = 0; n < PHASE_COUNT; ++n) {
        const Phase phase = static_cast<Phase>(n);
        const PhaseCosts& costs = m.phases[static_cast<std::size_t>(n)];
        const double median = quantile(costs.wall_ms, 0.5) / yard.wall_ms;
        const double p99 = quantile(costs.wall_ms, 0.99) / yard.wall_ms;
        // The take-off through the parked hour's clouds has a target of its own.
        if (phase == Phase::take_off) {
            take_off_p99 = p99;
        } else {
            worst_median = std::max(worst_median, median);
            worst_p99 = std::max(worst_p99, p99);
        }
        std::printf("  %-8s %7zu %6.3f ms %7.2f %6.3f ms %7.2f %6.3f ms %7zu (%zu)\n", phase_name(phase),
                    costs.wall_ms.size(), median * yard.wall_ms, median, p99 * yard.wall_ms, p99,
                    quantile(costs.cpu_ms, 0.5), costs.clouds_at_end, costs.most_clouds);
    }
    const double near_rules = quantile(m.near_rules_ms, 0.5);
    const double far_rules = quantile(m.far_rules_ms, 0.5);
    std::printf("\nrules and cloud culling of an undrawn frame of the long flight (median of %ld frames):\n",
                RULES_FRAMES);
    std::printf("  from %.0f km: %.2f us; from %.0f km: %.2f us (%.2fx)\n", NEAR_DISTANCE_M / 1000, near_rules * 1e3,
                LONG_DISTANCE_M / 1000, far_rules * 1e3, far_rules / near_rules);

    std::printf("\nstart-up to the first finished frame: %.1f ms of CPU time (%.0f ms of wall time)\n",
                m.first_frame_cpu_ms, m.first_frame_wall_ms);
    std::printf("load average at the start: %s, at the end: %s (other work on the machine slows wall time)\n",
                load_at_start.c_str(), load_average().c_str());
    std::printf("peak resident memory: %.1f MB after the planned flight, %.1f MB in all\n", m.planned_flight_rss_mb,
                rss_mb);
    std::printf(
        "made by the frames of the planned flight after the first: %ld surfaces and %ld textures (in %ld "
        "frames), %ld text renderings, %ld turned aircraft (%ld frames turned it more than once)\n",
        m.made.surfaces, m.made.textures, m.frames_making_images, m.made.text_lines, m.made.turned_sprites,
        m.frames_turning_twice);

    const bool median_met = worst_median <= targets.median;
    const bool p99_met = worst_p99 <= targets.p99;
    const bool take_off_met = take_off_p99 <= TAKE_OFF_P99_TARGET;
    const bool long_met = far_rules <= LONG_RULES_GROWTH_TARGET * near_rules;
    const bool rss_met = rss_mb < RSS_TARGET_MB;
    const bool first_frame_met = m.first_frame_cpu_ms <= FIRST_FRAME_TARGET_MS;
    const bool nothing_made = m.made.surfaces == 0 && m.made.textures == 0 && m.frames_turning_twice == 0;
    std::printf("\ntargets:\n");
    std::printf("  median <= %.2fx yardstick in every phase but the take-off (worst %.2fx): %s\n", targets.median,
                worst_median, verdict(median_met));
    std::printf("  p99 <= %.2fx yardstick in every phase but the take-off (worst %.2fx): %s\n", targets.p99, worst_p99,
                verdict(p99_met));
    std::printf("  p99 of the take-off after the hour parked <= %.0fx yardstick (%.2fx): %s\n", TAKE_OFF_P99_TARGET,
                take_off_p99, verdict(take_off_met));
    std::printf("  rules and culling at %.0f km within %.0fx of %.0f km (%.2fx): %s\n", LONG_DISTANCE_M / 1000,
                LONG_RULES_GROWTH_TARGET, NEAR_DISTANCE_M / 1000, far_rules / near_rules, verdict(long_met));
    std::printf("  peak resident memory < %.0f MB (%.1f MB): %s\n", RSS_TARGET_MB, rss_mb, verdict(rss_met));
    std::printf("  first frame within %.0f ms of CPU time (%.1f ms): %s; of wall time (%.0f ms): %s\n",
                FIRST_FRAME_TARGET_MS, m.first_frame_cpu_ms, verdict(first_frame_met), m.first_frame_wall_ms,
                verdict(m.first_frame_wall_ms <= FIRST_FRAME_TARGET_MS));
    std::printf("  nothing made per frame but the turned aircraft and new text: %s\n", verdict(nothing_made));
    const bool all_met =
        median_met && p99_met && take_off_met && long_met && rss_met && first_frame_met && nothing_made;
    std::printf("all targets %s\n", all_met ? "met" : "NOT met");
    return all_met;
}

Yardstick measure_yardstick(const BenchOptions& options) {
    const double pixels = static_cast<double>(options.width) * options.height;
    const int repeats = std::max(MIN_YARDSTICK_REPEATS, static_cast<int>(YARDSTICK_REPEATS * DEFAULT_PIXELS / pixels));
    const BlendCost blend = frame_blend(options.width, options.height, repeats);
    return {blend.wall_ms, blend.cpu_ms, repeats};
}

}  // namespace

int main(int argc, char** argv) {
    process_age_ms();  // counts from here if the process's start cannot be read
    BenchOptions options;
    if (const auto status =
            read_command_line({"flightsim-bench", BENCH_USAGE, bench_help}, argc, argv, parse_bench_options, options))
        return *status;
    const std::string load_at_start = load_average();
    // Headless, unless a real window is asked for.
    if (!options.window) SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    int status = 0;
    try {
        if (enter_asset_dir().empty()) throw std::runtime_error("no assets folder found");
        if (options.window) {
            run_in_window(options);
            shut_down_graphics();
            return 0;
        }
        Measurements m;
        AudioThread audio;
        fly_planned(options, m, audio);
        fly_parked(options, m);
        fly_long(options, m);
        const Yardstick yard = measure_yardstick(options);
        report(options, m, yard, peak_rss_mb(), load_at_start);
        print_recording_cost(measure_recording_cost(options.width, options.height, SEED));
        print_weather_cost(measure_weather_cost(options.width, options.height, SEED));
        print_sound_cost(measure_mission_synthesis(FLIGHTSIM_MISSION), audio);
        print_output_cost(measure_output_cost(SEED));
        print_player_cost(measure_player_cost(options.width, options.height, SEED));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim-bench: %s\n", error.what());
        status = 1;
    }
    shut_down_graphics();
    return status;
}
