// The recordings' player without a window: the played script's frames and
// times, the snapshots, flying exactly to any frame, the timeline, the seeks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/challenge_start.h"
#include "core/challenges.h"
#include "replay_player/played_flight.h"
#include "script/flight_csv.h"
#include "script/flight_script.h"

namespace {

// Three frames at 17 ms with Up, then two at 20 ms with nothing, resized to 800x600 first.
PlayedScript two_runs() {
    PlayedScript script;
    FrameRun first{3, 17, {}};
    first.keys.up = true;
    add_run(script, first, std::nullopt);
    add_run(script, FrameRun{2, 20, {}}, WindowSize{800, 600});
    return script;
}

TEST(PlayedScript, FramesTimesAndInputs) {
    const PlayedScript script = two_runs();
    EXPECT_EQ(script.frames, 5);
    EXPECT_EQ(script.flown_ms, 91);
    // Frame ends: 17, 34, 51, 71, 91 ms.
    const std::vector<std::pair<std::int64_t, std::int64_t>> ends{{0, 0}, {1, 17}, {3, 51}, {4, 71}, {5, 91}};
    for (const auto& [frame, ms] : ends) EXPECT_EQ(end_ms(script, frame), ms) << frame;
    const std::vector<std::pair<std::int64_t, std::int64_t>> at{{0, 0},  {16, 0}, {17, 1}, {50, 2},
                                                                {51, 3}, {70, 3}, {71, 4}, {5000, 5}};
    for (const auto& [ms, frame] : at) EXPECT_EQ(frame_at_ms(script, ms), frame) << ms;

    EXPECT_TRUE(frame_input(script, 3).keys.up);
    EXPECT_EQ(frame_input(script, 3).dt_ms, 17);
    EXPECT_FALSE(frame_input(script, 3).resize);
    // The resize comes with the first frame of its run alone.
    const FrameInput fourth = frame_input(script, 4);
    EXPECT_FALSE(fourth.keys.up);
    EXPECT_EQ(fourth.dt_ms, 20);
    ASSERT_TRUE(fourth.resize);
    EXPECT_EQ(fourth.resize->w, 800);
    EXPECT_FALSE(frame_input(script, 5).resize);
    EXPECT_THROW(frame_input(script, 0), std::out_of_range);
    EXPECT_THROW(frame_input(script, 6), std::out_of_range);
}

TEST(Snapshots, TakenEveryNthFrameAndThinnedToTheBound) {
    Snapshots<int> snapshots;
    snapshots.every = 4;
    snapshots.most = 4;
    for (std::int64_t frame = 0; frame <= 12; ++frame) keep_snapshot(snapshots, frame, static_cast<int>(frame));
    // 0, 4, 8, 12: four, the bound.
    ASSERT_EQ(snapshots.kept.size(), 4u);
    EXPECT_EQ(snapshots.kept[3].frame, 12);
    // A fifth thins them to every 8th frame.
    for (std::int64_t frame = 13; frame <= 16; ++frame) keep_snapshot(snapshots, frame, static_cast<int>(frame));
    EXPECT_EQ(snapshots.every, 8);
    std::vector<std::int64_t> frames;
    for (const auto& kept : snapshots.kept) frames.push_back(kept.frame);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 8, 16}));
    // A frame already passed is not kept again.
    keep_snapshot(snapshots, 8, -1);
    EXPECT_EQ(snapshots.kept.size(), 3u);
    // However long the flight, the bound holds.
    for (std::int64_t frame = 17; frame <= 100000; ++frame)
        if (wants_snapshot(snapshots, frame)) keep_snapshot(snapshots, frame, 0);
    EXPECT_LE(snapshots.kept.size(), 4u);
    EXPECT_EQ(snapshots.kept.front().frame, 0);
}

// States that grow (as the clouds piled up ahead do) are thinned to the memory bound.
TEST(Snapshots, ThinnedToTheirMemory) {
    Snapshots<int> snapshots;
    snapshots.every = 1;
    snapshots.most_bytes = 1000;
    for (std::int64_t frame = 0; frame <= 400; ++frame)
        keep_snapshot(snapshots, frame, static_cast<int>(frame), static_cast<std::size_t>(10 + frame));
    std::size_t bytes = 0;
    for (const auto& kept : snapshots.kept) {
        bytes += static_cast<std::size_t>(10 + kept.frame);
        EXPECT_EQ(kept.frame % snapshots.every, 0);
    }
    EXPECT_EQ(snapshots.bytes, bytes);
    EXPECT_LE(bytes, 1000u);
    // 0, 64, ..., 384 hold 10 + 0 + 10 + 64 + ... = 7 * 10 + 64 * 21 = 1414 bytes, over the
    // bound; 0, 128, 256, 384 hold 40 + 768 = 808.
    EXPECT_EQ(snapshots.every, 128);
    EXPECT_EQ(snapshots.kept.size(), 4u);
}

TEST(Snapshots, TheNearestAtOrBeforeTheTarget) {
    Snapshots<int> snapshots;
    snapshots.every = 10;
    for (std::int64_t frame = 0; frame <= 30; ++frame) keep_snapshot(snapshots, frame, static_cast<int>(frame));
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 0},   {9, 0},   {10, 10},
                                                                   {29, 20}, {30, 30}, {500, 30}};
    for (const auto& [target, expected] : cases) {
        const auto* kept = snapshot_before(snapshots, target);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->frame, expected) << target;
        EXPECT_EQ(kept->state, expected);
    }
    EXPECT_EQ(snapshot_before(snapshots, -1), nullptr);
}

// A played flight in a game's state, flown as the game flies it.
struct Played {
    Flight flight;
    FlightStep step;
    LandingTrack landing;
    SoundCues cues;
    LiveFlight live{flight, step, landing, cues, nullptr};
};

void start_played(Played& played, const FlightScript& script) {
    prepare_flight(played.flight, PictureSizes{{280, 100}, 100, 400, 300, 320, 100}, 960, 720, script.seed.value_or(7));
    start_flight(played.flight);
    if (script.target) played.flight.objectives = make_objectives(*script.target);
    if (script.start) start_challenge(played.flight, *find_challenge(*script.start));
    start_weather(played.flight, script.weather);
}

FlightScript example(const std::string& name) {
    std::ifstream file(std::string(FLIGHTSIM_SOURCE_DIR) + "/examples/" + name);
    return parse_script(file);
}

PlayedScript played_script(const FlightScript& script) {
    PlayedScript played;
    std::size_t resize = 0;
    for (std::size_t run = 0; run < script.runs.size(); ++run) {
        std::optional<WindowSize> size;
        if (resize < script.resizes.size() && script.resizes[resize].run == run) size = script.resizes[resize++].size;
        add_run(played, script.runs[run], size);
    }
    return played;
}

// Everything the next frames depend on, in a form that compares exactly:
// the replay's row (17 digits), the scene and the random source.
std::string fingerprint(const Flight& flight) {
    std::string row;
    append_csv_row(row, flight.frame, flight.dt, *flight.plane, flight.objectives.met, flight.end);
    append_csv_weather(row, *flight.plane);
    std::ostringstream out;
    out.precision(17);
    out << row << " ms " << flight.flown_ms << " view " << flight.view.position_range_screen.first << ' '
        << flight.view.position_range_screen.second << " drift " << flight.cloud_drift << " clouds "
        << flight.clouds.size() << " last gear " << flight.last_frame;
    for (const auto& row_tiles : flight.landscape.tiles_x)
        for (double x : row_tiles) out << ' ' << x;
    for (const auto& row_tiles : flight.city.tiles_x)
        for (double x : row_tiles) out << ' ' << x;
    out << " random " << flight.random.engine;
    if (flight.weather)
        out << " gusts " << flight.weather->turbulence.u << ' ' << flight.weather->turbulence.w1 << ' '
            << flight.weather->turbulence.w2 << ' ' << flight.weather->turbulence.engine;
    return out.str();
}

// From any snapshot, and from any frame before or after, the player flies
// to frame N with exactly the state of flying frames 1 to N from the start;
// and the frames after it go on the same.
TEST(RecordingPlayer, FliesToAnyFrameExactly) {
    for (const char* name : {"challenge-gusty-approach.flight", "mission.flight", "challenge-windshear.flight"}) {
        SCOPED_TRACE(name);
        const FlightScript script = example(name);
        Played straight;
        start_played(straight, script);
        Played seeking;
        start_played(seeking, script);
        RecordingPlayer player;
        player.script = played_script(script);
        player.snapshots.most = 8;  // thinned several times over a flight of thousands of frames
        survey(player, seeking.live);
        ASSERT_GT(player.last_frame, 1000);
        ASSERT_LE(player.snapshots.kept.size(), 8u);
        const std::int64_t every = player.snapshots.every;
        EXPECT_EQ(seeking.flight.frame, 0);

        std::vector<std::string> rows{fingerprint(straight.flight)};
        for (std::int64_t frame = 1; frame <= player.last_frame; ++frame) {
            fly_unseen(straight.live, frame_input(player.script, frame));
            rows.push_back(fingerprint(straight.flight));
        }
        EXPECT_NE(straight.flight.end, GameEnd::none);
        const std::int64_t last = player.last_frame;
        // Forward, backward, onto and beside snapshots, the start and the end.
        for (const std::int64_t target : {last / 2, std::int64_t{0}, every - 1, every, every + 1, last, last / 3,
                                          last - 1, 3 * every + 5, std::int64_t{1}}) {
            fly_to(player, seeking.live, target);
            EXPECT_EQ(seeking.flight.frame, target);
            ASSERT_EQ(fingerprint(seeking.flight), rows[static_cast<std::size_t>(target)]) << "frame " << target;
        }
        // Flown on from a restored state, the frames are those flown straight.
        fly_to(player, seeking.live, every + 1);
        for (std::int64_t frame = every + 2; frame <= std::min(last, every + 600); ++frame) {
            fly_unseen(seeking.live, frame_input(player.script, frame));
            ASSERT_EQ(fingerprint(seeking.flight), rows[static_cast<std::size_t>(frame)]) << "frame " << frame;
        }
    }
}

// The landing track a challenge's report is made from comes back with the
// state: its report after a seek is that of the flight flown straight.
TEST(RecordingPlayer, TheLandingTrackComesBackWithTheState) {
    const FlightScript script = example("challenge-approach.flight");
    Played straight;
    start_played(straight, script);
    Played seeking;
    start_played(seeking, script);
    RecordingPlayer player;
    player.script = played_script(script);
    survey(player, seeking.live);
    for (std::int64_t frame = 1; frame <= player.last_frame; ++frame)
        fly_unseen(straight.live, frame_input(player.script, frame));
    fly_to(player, seeking.live, player.last_frame - 1);
    fly_to(player, seeking.live, player.last_frame);
    const auto lines = [](const Played& p) {
        return landing_report_lines(landing_report(p.landing, *p.flight.plane, p.flight.end));
    };
    EXPECT_TRUE(seeking.landing.touched_down);
    EXPECT_EQ(lines(seeking), lines(straight));
}

TEST(RecordingPlayer, SeeksAndTheLastPart) {
    RecordingPlayer player;
    // 100 s at 20 ms a frame: frame n ends at 20 n ms.
    add_run(player.script, FrameRun{5000, 20, {}}, std::nullopt);
    player.last_frame = 5000;
    struct Case {
        std::int64_t from;
        double seconds;
        std::int64_t to;
    };
    for (const Case& c : {Case{1000, 10, 1500}, Case{1000, -10, 500}, Case{100, -10, 1}, Case{4900, 60, 5000},
                          Case{1000, -60, 1}, Case{1000, 0.01, 1000}})
        EXPECT_EQ(frame_after_seconds(player, c.from, c.seconds), c.to) << c.from << " " << c.seconds;
    // The last 30 s of 100 s begin after 70 s.
    EXPECT_EQ(last_part_frame(player), 3500);
    EXPECT_EQ(frame_at_fraction(player, 0.25), 1250);
    EXPECT_EQ(frame_at_fraction(player, 0), 1);
    EXPECT_EQ(frame_at_fraction(player, 2), 5000);
    // A flight shorter than 30 s: its start.
    player.last_frame = 1000;
    EXPECT_EQ(last_part_frame(player), 1);
    const std::vector<std::pair<int, double>> speeds{{-3, 0.125}, {-1, 0.5}, {0, 1}, {4, 16}, {9, 16}, {-9, 0.125}};
    for (const auto& [speed, factor] : speeds) EXPECT_EQ(speed_factor(speed), factor);
}

// The timeline from frames made by hand.
TEST(Timeline, MarksEachEventOnceWhereItHappens) {
    Flight flight = rules_only_flight(1000, nullptr);
    Plane& plane = *flight.plane;
    Timeline timeline;
    start_timeline(timeline, flight);
    FlightStep step;
    const auto frame = [&](auto change) {
        ++flight.frame;
        flight.flown_ms += 17;
        step = FlightStep{};
        change();
        observe_events(timeline, flight, step);
    };
    frame([] {});                                     // 1: nothing
    frame([&] { plane.altitude = 0.5; });             // 2: lift-off
    frame([&] { plane.altitude = 3; });               // 3: climbing
    frame([&] { plane.gear_down = false; });          // 4: gear up
    frame([&] { plane.flap_deflection += 0.1; });     // 5: flaps begin moving
    frame([&] { plane.flap_deflection += 0.1; });     // 6: still moving: no new event
    frame([&] { flight.objectives.met[0] = true; });  // 7: the take-off objective
    frame([&] { plane.flap_deflection -= 0.1; });     // 8: a new movement after a frame at rest
    frame([&] { plane.flap_deflection -= 0.1; });     // 9: still moving
    frame([] {});                                     // 10: at rest
    frame([&] {                                       // 11: down on the ground, gear down, the end
        plane.altitude = 0;
        plane.gear_down = true;
        step.touchdown = Touchdown{};
        step.end = GameEnd::crashed;
    });
    std::vector<std::pair<std::int64_t, EventKind>> seen;
    for (const FlightEvent& e : timeline.events) {
        seen.emplace_back(e.frame, e.kind);
        EXPECT_EQ(e.ms, 17 * e.frame);
    }
    const std::vector<std::pair<std::int64_t, EventKind>> expected{
        {2, EventKind::takeoff}, {4, EventKind::gear_up},    {5, EventKind::flaps},      {7, EventKind::objective},
        {8, EventKind::flaps},   {11, EventKind::gear_down}, {11, EventKind::touchdown}, {11, EventKind::end}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

TEST(PlayedScript, FramesMergeIntoRunsAndCutAnywhere) {
    PlayedScript script;
    HeldKeys up;
    up.up = true;
    for (int n = 0; n < 3; ++n) add_frame(script, 17, up, std::nullopt);
    add_frame(script, 18, up, std::nullopt);
    add_frame(script, 18, up, WindowSize{640, 480});  // a resize starts a run of its own
    add_frame(script, 18, up, std::nullopt);
    ASSERT_EQ(script.runs.size(), 3u);
    EXPECT_EQ(script.runs[0].frames, 3);
    EXPECT_EQ(script.runs[2].frames, 2);
    EXPECT_EQ(script.flown_ms, 3 * 17 + 3 * 18);
    ASSERT_TRUE(frame_input(script, 5).resize);

    // Cut inside the last run, at a run's end, inside the first, and to nothing.
    const std::vector<std::tuple<std::int64_t, std::size_t, std::int64_t>> cuts{
        {5, 3, 3 * 17 + 2 * 18}, {4, 2, 3 * 17 + 18}, {2, 1, 2 * 17}, {0, 0, 0}};
    for (const auto& [frames, runs, ms] : cuts) {
        PlayedScript cut = script;
        cut_script(cut, frames);
        EXPECT_EQ(cut.frames, frames);
        EXPECT_EQ(cut.runs.size(), runs) << frames;
        EXPECT_EQ(cut.flown_ms, ms) << frames;
        EXPECT_EQ(end_ms(cut, frames), ms);
        // Flown on, it grows as a script of its own.
        add_frame(cut, 17, {}, std::nullopt);
        EXPECT_EQ(cut.frames, frames + 1);
        EXPECT_EQ(end_ms(cut, frames + 1), ms + 17);
    }
}

// A flight flown by hand, sent back 10 s twice and flown on with other keys:
// the frames it keeps fly from the start to exactly the state it ended in,
// so its recording replays.
TEST(FlightHistory, GoingBackLeavesTheFlightAsItFinallyWent) {
    const FlightScript script = example("challenge-gusty-approach.flight");
    const PlayedScript given = played_script(script);
    Played hand;
    start_played(hand, script);
    RecordingPlayer flown;
    flown.snapshots.most = 16;
    start_history(flown, hand.live);
    const auto fly = [&](const FrameInput& input) {
        fly_unseen(hand.live, input);
        remember_frame(flown, input, hand.live);
    };
    for (std::int64_t frame = 1; frame <= 1500; ++frame) fly(frame_input(given, frame));
    // 1500 frames of 17 ms: 25.5 s. Back 10 s: the last frame ended by 15.5 s.
    EXPECT_EQ(go_back(flown, hand.live, 10), 15500 / 17);
    EXPECT_EQ(hand.flight.frame, 15500 / 17);
    EXPECT_EQ(flown.script.frames, 15500 / 17);
    // Flown on another way, with frames of another length, then back again.
    HeldKeys climb;
    climb.up = true;
    climb.left = true;
    for (int n = 0; n < 300; ++n) fly(FrameInput{16, climb, std::nullopt});
    const std::int64_t second = go_back(flown, hand.live, 10);
    EXPECT_EQ(second, (15500 / 17 * 17 + 300 * 16 - 10000) / 17);
    for (std::int64_t frame = second + 1; frame <= second + 400; ++frame) fly(frame_input(given, frame));
    EXPECT_EQ(hand.flight.frame, second + 400);

    // The frames kept, flown from the start.
    Played replay;
    start_played(replay, script);
    for (std::int64_t frame = 1; frame <= flown.script.frames; ++frame)
        fly_unseen(replay.live, frame_input(flown.script, frame));
    EXPECT_EQ(fingerprint(replay.flight), fingerprint(hand.flight));

    // Back past the start stops at it.
    EXPECT_EQ(go_back(flown, hand.live, 1e6), 0);
    Played fresh;
    start_played(fresh, script);
    EXPECT_EQ(fingerprint(hand.flight), fingerprint(fresh.flight));
    EXPECT_EQ(flown.script.frames, 0);
}

}  // namespace
