/*
 * Measures what keeping snapshots adds to playing back a one-hour flight, and how long a jump to a
 * distant frame takes. The plan is first turned into a script, which is flown through once undrawn
 * while snapshots are kept at intervals. The flight is then put back to its start, and the same
 * player, with its script and snapshots, serves the drawn frames and the seeks. That order
 * matters: seeks draw on the snapshots and the last frame that the survey left behind. The verdict
 * sets the snapshot time per frame against the median drawn frame.
 */
#include "bench/player_cost.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "app/startup.h"
#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "replay_player/played_flight.h"

namespace {

constexpr int DT_MS = 17;
// Whole frames only: 3,600,000 / 17 gives 211,764, which is 12 ms short of the hour.
constexpr std::int64_t HOUR_FRAMES = 3600LL * 1000 / DT_MS;
constexpr int DRAWN_FRAMES = 200;            // for the frame's cost
constexpr double ADDED_FRAME_TARGET = 0.02;  // of a drawn frame
constexpr double SEEK_TARGET_MS = 300;

// The hour's script: the plan's keys frame by frame, runs merged.
PlayedScript hour_script() {
    const FlightPlan plan = make_flight_plan();
    PlayedScript script;
    FrameRun run{0, DT_MS, {}};
    for (std::int64_t n = 1; n <= HOUR_FRAMES; ++n) {
        const HeldKeys keys = keys_for_frame(plan, n);
        // A run is closed when the keys change. If the keys differ first at frame 4, a run of 3
        // frames is added there and the count starts again at 1. The test for frames > 0 keeps an
        // empty run from being added before frame 1.
        if (run.frames > 0 && keys != run.keys) {
            add_run(script, run, std::nullopt);
            run.frames = 0;
        }
        run.keys = keys;
        ++run.frames;
    }
    // The loop adds a run only on a change of keys, so the last one is still open here.
    add_run(script, run, std::nullopt);
    return script;
}

// Shows `frame` as the player does: the state before it, then the frame drawn.
void show(Game& game, RecordingPlayer& player, LiveFlight& live, std::int64_t frame) {
    // For frame 1 this asks for state 0, the start, which the survey keeps as its first snapshot.
    fly_to(player, live, frame - 1);
    const FrameInput input = frame_input(player.script, frame);
    game.run = true;
    run_frame(game, input.dt_ms, input.keys, {});
    game.run = true;
}

}  // namespace

PlayerCost measure_player_cost(int width, int height, std::uint64_t seed) {
    StartOptions options;
    options.W = width;
    options.H = height;
    options.seed = seed;
    const auto game = start_headless(options);
    // Built over the game's own flight, step, landing and cues, so that the state the player sets
    // is the one run_frame goes on from.
    LiveFlight live{game->flight, game->step, game->landing, game->sound_cues, nullptr};
    RecordingPlayer player;
    player.script = hour_script();

    // The survey, as the player's, with the snapshots timed apart.
    PlayerCost cost;
    const PlayedState start = take_state(live);
    start_timeline(player.timeline, live.flight);
    const double began = wall_ms();
    // Counts in the survey's time but not in snapshots_ms, which covers those kept during the
    // flight.
    keep_snapshot(player.snapshots, 0, start, state_bytes(start));
    for (std::int64_t frame = 1; frame <= player.script.frames; ++frame) {
        double at = wall_ms();
        fly_unseen(live, frame_input(player.script, frame));
        observe_events(player.timeline, live.flight, live.step);
        cost.unseen_ms += wall_ms() - at;
        // Set before the test for the end, so the frame that ends a flight is counted as flown.
        player.last_frame = frame;
        if (live.step.end != GameEnd::none) break;
        if (wants_snapshot(player.snapshots, frame)) {
            at = wall_ms();
            PlayedState state = take_state(live);
            // Taken in a statement of its own because the state is moved from in the next call,
            // where the order in which arguments are evaluated is not fixed.
            const std::size_t bytes = state_bytes(state);
            keep_snapshot(player.snapshots, frame, std::move(state), bytes);
            cost.snapshots_ms += wall_ms() - at;
        }
    }
    cost.survey_ms = wall_ms() - began;
    cost.frames = player.last_frame;
    cost.snapshots = player.snapshots.kept.size();
    cost.snapshot_every = player.snapshots.every;
    for (const auto& kept : player.snapshots.kept)
        cost.snapshot_bytes = std::max(cost.snapshot_bytes, static_cast<double>(kept.bytes));
    cost.snapshots_total_bytes = static_cast<double>(player.snapshots.bytes);
    // The survey leaves the flight at its last frame; the drawn frames below begin at frame 1.
    put_state(start, live);

    // A drawn frame's cost, from the start.
    std::vector<double> drawn;
    for (std::int64_t frame = 1; frame <= DRAWN_FRAMES; ++frame) {
        const double at = wall_ms();
        show(*game, player, live, frame);
        drawn.push_back(wall_ms() - at);
    }
    // The median keeps a few slow frames among the 200 from shifting the figure that the snapshots
    // are judged by.
    cost.frame_ms = quantile(drawn, 0.5);

    // Seeks across the hour: to the end, back to the start, to frames just
    // before a snapshot (the most frames flown unseen), back and forth.
    const std::int64_t last = player.last_frame;
    const std::int64_t every = player.snapshots.every;
    // If snapshots lie at multiples of 1000, every * 100 - 1 is frame 99,999: its state before is
    // 99,998, which is 998 frames past the snapshot at 99,000.
    for (const std::int64_t target : {last, std::int64_t{2}, last / 2 + every - 1, last / 3, last - 1, every * 100 - 1,
                                      last / 2 + every - 2, std::int64_t{1}}) {
        const double at = wall_ms();
        show(*game, player, live, target);
        cost.seek_ms.push_back(wall_ms() - at);
    }
    return cost;
}

bool print_player_cost(const PlayerCost& cost) {
    // Spreads the snapshots' whole time over all frames flown; the lower bound of 1 avoids
    // dividing by zero when none were.
    const double per_frame = cost.snapshots_ms / static_cast<double>(std::max<std::int64_t>(cost.frames, 1));
    const double worst_seek = cost.seek_ms.empty() ? 0 : *std::max_element(cost.seek_ms.begin(), cost.seek_ms.end());
    std::printf("\n--play's snapshots over a one-hour flight (%lld frames of %d ms)\n",
                static_cast<long long>(cost.frames), DT_MS);
    std::printf("  %-26s %.0f ms (flying the frames %.0f ms, the snapshots %.1f ms)\n",
                "the survey at start:", cost.survey_ms, cost.unseen_ms, cost.snapshots_ms);
    std::printf("  %-26s %zu, one every %lld frames, at most %.1f kB each: %.1f MB\n",
                "snapshots kept:", cost.snapshots, static_cast<long long>(cost.snapshot_every),
                cost.snapshot_bytes / 1024, cost.snapshots_total_bytes / (1024 * 1024));
    std::printf("  %-26s %.4f ms a frame against a drawn frame's %.3f ms (%.3f%%)\n", "keeping snapshots:", per_frame,
                cost.frame_ms, 100 * per_frame / cost.frame_ms);
    std::printf("  %-26s", "seeks, to the frame drawn:");
    for (double ms : cost.seek_ms) std::printf(" %.1f", ms);
    std::printf(" ms\n");
    // With a drawn frame of 5 ms, snapshots may add 0.02 * 5 = 0.1 ms a frame. The slowest seek
    // decides for all of them, and a flight that ended before the hour fails whatever its times.
    const bool met =
        per_frame <= ADDED_FRAME_TARGET * cost.frame_ms && worst_seek <= SEEK_TARGET_MS && cost.frames == HOUR_FRAMES;
    std::printf("  snapshots add at most %.0f%% to a frame, every seek under %.0f ms, the whole hour flown: %s\n",
                ADDED_FRAME_TARGET * 100, SEEK_TARGET_MS, met ? "met" : "NOT MET");
    return met;
}
