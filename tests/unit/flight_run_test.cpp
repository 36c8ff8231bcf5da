// The run of flights without a window: a challenge's landing kept and
// placed the moment it ends, the ghost of the best, --no-save, and a next
// flight's recording that never writes over a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/challenges.h"
#include "core/flight_step.h"
#include "practice/landing_report.h"
#include "script/flight_script.h"
#include "script/script_source.h"
#include "session/flight_run.h"

namespace {

namespace fs = std::filesystem;

const std::string SHORT_FINAL = std::string(FLIGHTSIM_SOURCE_DIR) + "/examples/challenge-short-final.flight";

FlightScript read_script(const std::string& path) {
    std::ifstream in(path);
    return parse_script(in);
}

// A data folder of the test's own.
struct DataHome {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path path = fs::temp_directory_path() / ("flightsim-run-" + std::to_string(::getpid()));
    DataHome() {
        // A folder left by an earlier process with the same id would bring its kept landings along
        // and upset the counts and places expected below.
        fs::remove_all(path);
        fs::create_directories(path);
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~DataHome() { fs::remove_all(path); }
};

// What one call of fly leaves behind. If the script runs out before the flight ends, placed stays
// empty and score stays 0.
struct Flown {
    Flight flight;
    std::string placed;  // the report's placement line
    int score = 0;
};

// Flies a script's frames through a run, as the game's loop does, asking
// the run to keep the landing when the flight ends.
Flown fly(FlightRun& run, const FlightScript& script) {
    // A script without a target flies with the lowest one, and a script without a start gets a
    // null challenge.
    Flown out{rules_only_flight(script.target.value_or(MIN_TARGET_ALTITUDE),
                                script.start ? find_challenge(*script.start) : nullptr),
              "", 0};
    Flight& flight = out.flight;
    flight.W = 960;
    flight.H = 720;
    begin_flight(run, flight);
    LandingTrack landing;
    // Once the flight has ended the inner condition fails at once for every later run, so the rest
    // of the script is passed over without a step.
    for (const FrameRun& frames : script.runs)
        for (std::int64_t n = 0; n < frames.frames && flight.end == GameEnd::none; ++n) {
            // The inputs go to the run before the step, so the frame that ends the flight is
            // recorded too.
            record_inputs(run, frames.dt_ms, frames.keys, {});
            const FlightStep step = step_flight(flight, frames.dt_ms, frames.keys, {});
            // The track must see this frame before the report below is made, or the score would
            // miss the touchdown of a flight that ends on it.
            observe_landing(landing, *flight.plane, step.touchdown);
            if (step.end != GameEnd::none) {
                out.score = landing_report(landing, *flight.plane, step.end).score;
                out.placed = keep_landing(run, flight, out.score);
            }
            record_outcome(run, flight);
        }
    end_flight(run, flight);
    return out;
}

GameOptions challenge_options(bool no_save = false) {
    GameOptions options;
    options.challenge = "short-final";
    options.no_save = no_save;
    return options;
}

TEST(FlightRun, ALandingIsKeptAndPlacedWhenTheFlightEnds) {
    DataHome home;
    const FlightScript script = read_script(SHORT_FINAL);
    const Challenge* challenge = find_challenge("short-final");
    FlightRun run = open_run(challenge_options(), challenge);
    const Flown first = fly(run, script);
    ASSERT_EQ(first.flight.end, GameEnd::success);
    ASSERT_GT(first.score, 0);
    EXPECT_EQ(first.placed, "Placed 1st of 1");

    std::string warning;
    const std::vector<ScoreEntry> kept = load_scores(scores_folder(), warning);
    EXPECT_EQ(warning, "");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].challenge, "short-final");
    EXPECT_EQ(kept[0].score, first.score);

    // The kept recording flies the same landing again.
    const fs::path recording = home.path / "flightsim" / RECORDINGS_FOLDER / kept[0].recording;
    // The replay below needs this file, so the test stops here if it is missing.
    ASSERT_TRUE(fs::is_regular_file(recording));
    const FlightScript again = read_script(recording);
    // fly takes the challenge from the script's start, so without this line in the recording the
    // replay would begin as a plain flight.
    EXPECT_EQ(again.start, std::optional<std::string>("short-final"));
    // This run saves nothing. A replay that was kept would be a second entry, and the landing
    // flown last would no longer be 2nd of 2.
    FlightRun none = open_run(challenge_options(true), challenge);
    const Flown replayed = fly(none, again);
    // Compared exactly, without a tolerance: the same frame times and keys must give the same
    // position to the last bit.
    EXPECT_EQ(replayed.flight.plane->position, first.flight.plane->position);
    EXPECT_EQ(replayed.score, first.score);

    // The same landing again ties the first and is placed after it.
    next_flight(run);
    EXPECT_EQ(fly(run, script).placed, "Placed 2nd of 2");
    EXPECT_EQ(load_scores(scores_folder(), warning).size(), 2u);
}

TEST(FlightRun, NoSaveKeepsNothing) {
    DataHome home;
    FlightRun run = open_run(challenge_options(true), find_challenge("short-final"));
    const Flown flown = fly(run, read_script(SHORT_FINAL));
    // The score comes from the landing report and not from the run, so it is there even when
    // nothing is saved.
    EXPECT_GT(flown.score, 0);
    EXPECT_EQ(flown.placed, "");
    EXPECT_FALSE(fs::exists(home.path / "flightsim" / SCORES_FILE));
}

// A landing flown with a rewind, or taken over from a recording, says so in
// its report and is not kept: no score, no recording in the scores folder.
TEST(FlightRun, ALandingGoneBackInIsMarkedAndNotKept) {
    for (const char* why : {REWOUND_LINE, TAKEN_OVER_LINE}) {
        DataHome home;
        FlightRun run = open_run(challenge_options(), find_challenge("short-final"));
        const FlightScript script = read_script(SHORT_FINAL);
        Flight flight = rules_only_flight(MIN_TARGET_ALTITUDE, find_challenge("short-final"));
        flight.W = 960;
        flight.H = 720;
        begin_flight(run, flight);
        ASSERT_TRUE(run.kept);
        keep_no_landing(run, why);
        EXPECT_EQ(keep_landing(run, flight, 80), why);
        // A crash says it too.
        EXPECT_EQ(keep_landing(run, flight, 0), why);
        end_flight(run, flight);
        EXPECT_FALSE(fs::exists(home.path / "flightsim" / SCORES_FILE));
        const fs::path recordings = home.path / "flightsim" / RECORDINGS_FOLDER;
        EXPECT_TRUE(!fs::exists(recordings) || fs::is_empty(recordings));
        // The next flight is one to keep again.
        next_flight(run);
        EXPECT_EQ(fly(run, script).placed, "Placed 1st of 1");
    }
}

TEST(FlightRun, TheGhostOfTheBestIsTheBestKeptRecording) {
    DataHome home;
    const std::optional<std::string> challenge = "short-final";
    try {
        // Nothing has been kept in the new folder, so this call must throw; going on to the next
        // line is the failure.
        ghost_path("best", challenge);
        ADD_FAILURE() << "a ghost with nothing kept";
    } catch (const UnreadableScript& error) {
        EXPECT_STREQ(error.what(), "flightsim: --ghost best: no landing of the challenge short-final is kept yet");
    }
    EXPECT_EQ(ghost_path("my.flight", challenge), "my.flight");  // a file is taken as named

    FlightRun run = open_run(challenge_options(), find_challenge("short-final"));
    fly(run, read_script(SHORT_FINAL));
    std::string warning;
    const std::vector<ScoreEntry> kept = load_scores(scores_folder(), warning);
    // The entry is indexed below, so an empty list has to stop the test here.
    ASSERT_EQ(kept.size(), 1u);
    const std::string best = ghost_path("best", challenge);
    EXPECT_EQ(best, scores_folder() + "/" + RECORDINGS_FOLDER + "/" + kept[0].recording);
    EXPECT_TRUE(fs::is_regular_file(best));
}

TEST(FlightRun, ANextFlightsRecordingNeverWritesOverAFile) {
    DataHome home;
    const fs::path first = home.path / "my.flight";
    const fs::path taken = home.path / "my-2.flight";
    { std::ofstream(taken) << "precious\n"; }
    GameOptions options;
    options.record = first.string();
    FlightRun run = open_run(options, nullptr);
    FlightScript script;
    // 30 frames of 17 ms with no key held, about half a second of flight.
    script.runs.push_back({30, 17, HeldKeys{}});
    fly(run, script);
    next_flight(run);
    // The next name after my.flight would be my-2.flight, but that file exists, so the number goes
    // on to 3.
    EXPECT_EQ(run.recorder->path, (home.path / "my-3.flight").string());
    fly(run, script);
    // The text is read back because a file written over would still exist.
    std::ifstream in(taken);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "precious\n");
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_TRUE(fs::is_regular_file(home.path / "my-3.flight"));
}

}  // namespace
