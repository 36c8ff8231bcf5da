// A recording is a flight script: flown frames and resizes go in, and the
// shared parser gives back the same frames, frame for frame.
#include "script/flight_recorder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flight/plane.h"
#include "script/flight_script.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "flightsim-recorder-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
        return names;
    }
    fs::path path;
};

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys of a frame line, as a flight script names them ("up q").
HeldKeys keys(const std::string& names) {
    HeldKeys k;
    std::istringstream words(names);
    for (std::string word; words >> word;) {
        const auto key = std::find_if(FLYING_KEYS.begin(), FLYING_KEYS.end(),
                                      [&word](const FlyingKey& f) { return word == f.name; });
        if (key == FLYING_KEYS.end())
            ADD_FAILURE() << "no key " << word;
        else
            k.*key->held = true;
    }
    return k;
}

// The held keys as a frame line writes them, for messages.
std::string names_of(const HeldKeys& k) {
    std::string names;
    for (const FlyingKey& key : FLYING_KEYS)
        if (k.*key.held) names += (names.empty() ? "" : " ") + std::string(key.name);
    return names.empty() ? "-" : names;
}

// One frame as flown: its frame time, its keys, and the resizes just before it.
struct Flown {
    int dt_ms;
    HeldKeys keys;
    std::vector<WindowSize> resizes;
};

// The frames a parsed script flies, one entry per frame.
std::vector<Flown> frames_of(const FlightScript& script) {
    std::vector<Flown> frames;
    std::size_t next_resize = 0;
    for (std::size_t r = 0; r < script.runs.size(); ++r)
        for (std::int64_t n = 0; n < script.runs[r].frames; ++n) {
            Flown f{script.runs[r].dt_ms, script.runs[r].keys, {}};
            for (; n == 0 && next_resize < script.resizes.size() && script.resizes[next_resize].run == r; ++next_resize)
                f.resizes.push_back(script.resizes[next_resize].size);
            frames.push_back(f);
        }
    return frames;
}

FlightScript parse_file(const fs::path& path) {
    std::ifstream in(path);
    return parse_script(in);
}

TEST(FlightRecorder, WritesMergedRunsAsAFlightScript) {
    TempDir dir;
    const fs::path path = dir.path / "flight.flight";
    {
        FlightRecorder recorder;
        start_recording(recorder, path.string());
        record_start(recorder, 18446744073709551615u, 2300, 1280, 682);
        for (int i = 0; i < 3; ++i) record_frame(recorder, 17, keys("up q"));
        record_frame(recorder, 16, keys("up q"));
        record_frame(recorder, 16, keys(""));
        record_resize(recorder, 800, 600);
        record_frame(recorder, 16, keys(""));
        record_frame(recorder, 16, keys("left right w s d q a down"));
        finish_recording(recorder, std::string("the end"));
    }
    const std::string text = read_file(path);
    // The first line names the recording, the second the program; the rest is exact.
    EXPECT_EQ(text.rfind("# flightsim --record \"flight.flight\"\n# A flight recorded by flightsim ", 0), 0u) << text;
    const std::string body = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    EXPECT_EQ(body,
              "seed 18446744073709551615\ntarget 2300\nwindow 1280 682\n"
              "dt 17\n3 up q\ndt 16\n1 up q\n1 -\nresize 800 600\n1 -\n1 down left right w s d q a\n# the end\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"flight.flight"});
}

TEST(FlightRecorder, AFlightReadsBackFrameForFrame) {
    // A flight with long runs, frame-time jitter, key changes and resizes, one
    // of them before the first frame and two before the same frame.
    std::vector<Flown> flown;
    const char* key_sets[] = {"", "up", "up q", "left", "right", "w", "s", "d", "a", "up down"};
    for (int i = 0; i < 5000; ++i) {
        Flown f{i % 3 == 0 ? 16 : 17, keys(key_sets[(i / 97) % 10]), {}};
        if (i == 0) f.resizes = {{1000, 700}};
        if (i == 1234) f.resizes = {{800, 600}, {640, 480}};
        if (i == 4000) f.resizes = {{1, 1}};
        if (i > 4500) f.dt_ms = 40 + i % 2;
        flown.push_back(f);
    }
    TempDir dir;
    const fs::path path = dir.path / "long.flight";
    FlightRecorder recorder;
    start_recording(recorder, path.string());
    record_start(recorder, 7, 1000, 960, 720);
    for (const Flown& f : flown) {
        for (const WindowSize& size : f.resizes) record_resize(recorder, size.w, size.h);
        record_frame(recorder, f.dt_ms, f.keys);
    }
    EXPECT_EQ(recorder.frames, 5000);
    finish_recording(recorder, std::nullopt);

    const FlightScript script = parse_file(path);
    EXPECT_EQ(script.seed, 7u);
    EXPECT_EQ(script.target, 1000);
    ASSERT_TRUE(script.window);
    EXPECT_EQ(script.window->w, 960);
    EXPECT_EQ(script.window->h, 720);
    const std::vector<Flown> read = frames_of(script);
    ASSERT_EQ(read.size(), flown.size());
    for (std::size_t i = 0; i < flown.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(read[i].dt_ms, flown[i].dt_ms);
        EXPECT_EQ(names_of(read[i].keys), names_of(flown[i].keys));
        // Of two resizes before one frame the script gives the last, the size the frame gets.
        ASSERT_EQ(read[i].resizes.size(), flown[i].resizes.empty() ? 0u : 1u);
        if (!flown[i].resizes.empty()) {
            EXPECT_EQ(read[i].resizes[0].w, flown[i].resizes.back().w);
            EXPECT_EQ(read[i].resizes[0].h, flown[i].resizes.back().h);
        }
    }
    // Merged: one frame line per change of frame time or keys, none more.
    std::size_t changes = 1;
    for (std::size_t i = 1; i < flown.size(); ++i)
        if (flown[i].dt_ms != flown[i - 1].dt_ms || flown[i].keys != flown[i - 1].keys || !flown[i].resizes.empty())
            ++changes;
    const std::string text = read_file(path);
    std::size_t frame_lines = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ++frame_lines;
    EXPECT_EQ(frame_lines, changes);
}

// Every key on its own, and every key as the only change between two
// frames, survives record -> parse -> replay: a key the recorder or the
// reader compared, wrote or read wrongly merges or splits runs, or drops
// or adds a held key, and some frame here gets other keys than it was flown with.
TEST(FlightRecorder, EveryKeyReplaysFrameForFrame) {
    struct Step {
        int frames;
        HeldKeys keys;
        int dt_ms = 17;
    };
    HeldKeys all;
    for (const FlyingKey& key : FLYING_KEYS) all.*key.held = true;
    std::vector<std::pair<std::string, std::vector<Step>>> cases;
    for (std::size_t i = 0; i < FLYING_KEYS.size(); ++i) {
        const FlyingKey& key = FLYING_KEYS[i];
        const FlyingKey& next = FLYING_KEYS[(i + 1) % FLYING_KEYS.size()];
        HeldKeys alone, all_but, pair, other;
        alone.*key.held = true;
        all_but = all;
        all_but.*key.held = false;
        pair.*key.held = pair.*next.held = true;
        other.*next.held = true;
        const std::string name = key.name;
        cases.push_back({name + " pressed and let go", {{3, {}}, {2, alone}, {1, {}}}});
        cases.push_back({name + " the only key let go of all", {{2, all}, {2, all_but}, {1, all}}});
        cases.push_back({name + " joined and left by the next key", {{1, alone}, {1, pair}, {1, other}, {2, alone}}});
        cases.push_back({name + " held across a frame-time change", {{2, alone}, {1, alone, 16}}});
    }
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        std::vector<HeldKeys> flown;
        std::vector<int> flown_dt;
        TempDir dir;
        const fs::path path = dir.path / "keys.flight";
        {
            FlightRecorder recorder;
            start_recording(recorder, path.string());
            record_start(recorder, 1, 1000, 960, 720);
            for (const Step& step : steps)
                for (int n = 0; n < step.frames; ++n) {
                    record_frame(recorder, step.dt_ms, step.keys);
                    flown.push_back(step.keys);
                    flown_dt.push_back(step.dt_ms);
                }
            finish_recording(recorder, std::nullopt);
        }
        // Replayed as the game and the replay tool read it: run by run.
        std::ifstream in(path);
        ScriptReader reader(in);
        std::vector<HeldKeys> replayed;
        std::vector<int> replayed_dt;
        FrameRun run;
        while (read_run(reader, run))
            for (std::int64_t n = 0; n < run.frames; ++n) {
                replayed.push_back(run.keys);
                replayed_dt.push_back(run.dt_ms);
            }
        ASSERT_EQ(replayed.size(), flown.size()) << read_file(path);
        for (std::size_t f = 0; f < flown.size(); ++f) {
            EXPECT_EQ(names_of(replayed[f]), names_of(flown[f])) << "frame " << f + 1 << "\n" << read_file(path);
            EXPECT_EQ(replayed_dt[f], flown_dt[f]) << "frame " << f + 1;
        }
    }
}

TEST(FlightRecorder, GameFramesSkipAClosedFrameAndEmptyResizes) {
    TempDir dir;
    const fs::path path = dir.path / "closed.flight";
    FlightRecorder recorder;
    start_recording(recorder, path.string());
    record_start(recorder, 1, 1000, 960, 720);
    using Kind = WindowEvent::Kind;
    record_game_frame(recorder, 17, keys("up"), {});
    // A minimised window reports 0 x 0, which the game does not apply.
    record_game_frame(recorder, 17, keys("up"), {{Kind::resize, 0, 0}, {Kind::resize, 900, 0}});
    record_game_frame(recorder, 17, keys("up"), {{Kind::resize, 700, 500}});
    // The close request ends the frame before its flight step: nothing to replay.
    record_game_frame(recorder, 33, keys("down"), {{Kind::resize, 640, 480}, {Kind::close}});
    EXPECT_EQ(recorder.frames, 3);
    finish_recording(recorder, std::nullopt);
    const FlightScript script = parse_file(path);
    const std::vector<Flown> read = frames_of(script);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(read[1].resizes.empty());
    ASSERT_EQ(read[2].resizes.size(), 1u);
    EXPECT_EQ(read[2].resizes[0].w, 700);
    for (const Flown& f : read) EXPECT_EQ(names_of(f.keys), "up");
}

TEST(FlightRecorder, AFrameTooLongForAScriptEndsTheRecordingThere) {
    // The game takes the frame time as measured; after the process was
    // stopped for a minute a frame lasts a minute, which no script line holds.
    TempDir dir;
    const fs::path path = dir.path / "stalled.flight";
    FlightRecorder recorder;
    start_recording(recorder, path.string());
    record_start(recorder, 1, 1000, 960, 720);
    record_frame(recorder, 17, keys("up"));
    record_frame(recorder, 10000, keys("up"));
    record_frame(recorder, 60123, keys("up"));
    record_resize(recorder, 800, 600);
    record_frame(recorder, 17, keys("up"));
    finish_recording(recorder, final_state(recorder, Plane(960), Objectives{}, GameEnd::none));
    const FlightScript script = parse_file(path);
    const std::vector<Flown> read = frames_of(script);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].dt_ms, 10000);
    EXPECT_TRUE(script.resizes.empty());
    const std::string text = read_file(path);
    EXPECT_NE(text.find("\n# cut short after frame 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("final state"), std::string::npos);
}

TEST(FlightRecorder, AFlightClosedBeforeItsFirstFrameHasNoLastRow) {
    TempDir dir;
    const fs::path path = dir.path / "none.flight";
    FlightRecorder recorder;
    start_recording(recorder, path.string());
    record_start(recorder, 1, 1000, 960, 720);
    record_game_frame(recorder, 17, keys("up"), {{WindowEvent::Kind::close}});
    finish_recording(recorder, final_state(recorder, Plane(960), Objectives{}, GameEnd::none));
    const std::string text = read_file(path);
    EXPECT_TRUE(parse_file(path).runs.empty());
    EXPECT_NE(text.find("\n# no frame was flown\n"), std::string::npos) << text;
}

TEST(FlightRecorder, AnUnwritablePlaceIsRefusedAtTheStart) {
    TempDir dir;
    fs::create_directory(dir.path / "folder");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(dir.path / "missing" / "x.flight").string(), "No such file or directory"},
        {(dir.path / "folder").string(), "Is a directory"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        FlightRecorder recorder;
        try {
            start_recording(recorder, path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write the recording \"" + path + "\": " + why);
        }
    }
    EXPECT_EQ(dir.files(), std::vector<std::string>{"folder"});
}

TEST(FlightRecorder, AnUnfinishedRecordingLeavesNoFileAndAFinishedOneReplacesTheOld) {
    TempDir dir;
    const fs::path path = dir.path / "flight.flight";
    {
        std::ofstream old(path);
        old << "old\n";
    }
    {
        FlightRecorder recorder;
        start_recording(recorder, path.string());
        record_start(recorder, 1, 1000, 960, 720);
        record_frame(recorder, 17, keys("up"));
        EXPECT_EQ(dir.files().size(), 3u);  // the old file, the one being written and the lock
    }
    EXPECT_EQ(read_file(path), "old\n");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"flight.flight"});
    FlightRecorder recorder;
    start_recording(recorder, path.string());
    record_start(recorder, 1, 1000, 960, 720);
    record_frame(recorder, 17, keys("up"));
    finish_recording(recorder, std::nullopt);
    EXPECT_EQ(parse_file(path).runs.size(), 1u);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"flight.flight"});
}

// A process number that is surely gone: a child that has exited and been reaped.
pid_t gone_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FlightRecorder, AKilledGameLosesAtMostTheLastSecond) {
    // A game killed after this many frames of 17 ms: before its first frame,
    // within the first second, just after a write, and far on, with the
    // keys changing so the lines do not merge.
    for (const int killed_after : {0, 30, 59, 60, 1234}) {
        SCOPED_TRACE("killed after frame " + std::to_string(killed_after));
        TempDir dir;
        const fs::path path = dir.path / "k.flight";
        const pid_t game = ::fork();
        if (game == 0) {
            FlightRecorder recorder;
            start_recording(recorder, path.string());
            record_start(recorder, 3, 1200, 960, 720);
            Plane plane(960);
            for (int i = 0; i < killed_after; ++i) {
                plane.position = i;  // a row of its own for every frame
                record_game_frame(recorder, 17, keys(i % 7 < 3 ? "up" : "left"), {});
                keep_recording_safe(recorder, plane, Objectives{}, GameEnd::none);
            }
            ::raise(SIGKILL);
        }
        int status = 0;
        ::waitpid(game, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        FlightRecorder next;
        const std::vector<std::string> kept = start_recording(next, path.string());
        ASSERT_EQ(kept, std::vector<std::string>{(dir.path / "k.recovered-1.flight").string()});
        const fs::path recovered = kept[0];
        const FlightScript script = parse_file(recovered);
        EXPECT_EQ(script.seed, 3u);
        const std::vector<Flown> read = frames_of(script);
        // Written out after every 59 frames (1003 ms): no more is lost.
        const std::size_t flushed = static_cast<std::size_t>(killed_after / 59) * 59;
        EXPECT_GE(read.size(), flushed);
        EXPECT_LE(read.size(), static_cast<std::size_t>(killed_after));
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ(read[i].keys, keys(i % 7 < 3 ? "up" : "left")) << "frame " << i + 1;
        // The last state written names the last frame written out, at its position.
        const std::string text = read_file(recovered);
        const std::size_t state = text.rfind("\n# state: ");
        if (flushed == 0) {
            EXPECT_EQ(state, std::string::npos);
        } else {
            ASSERT_NE(state, std::string::npos) << text;
            const std::string row = text.substr(state + 10, text.find('\n', state + 1) - state - 10);
            EXPECT_EQ(row.substr(0, row.find(',')), std::to_string(flushed)) << row;
        }
        EXPECT_NE(text.find("\n# recovered: "), std::string::npos);
        // The recovered file is left as it is by the recording that found it.
        finish_recording(next, std::nullopt);
        EXPECT_EQ(sorted(dir.files()), sorted({"k.flight", "k.recovered-1.flight"}));
    }
}

TEST(FlightRecorder, OnlyLeftoversOfThisRecordingWhoseGameIsGoneAreKept) {
    TempDir dir;
    const fs::path path = dir.path / "x.flight";
    const std::string dead = std::to_string(gone_pid());
    const std::string older_dead = std::to_string(gone_pid());
    const std::string alive = std::to_string(::getppid());
    const std::string ours = recording_first_line(path.string()) + "\n";
    const std::string frames = "seed 1\ntarget 1000\ndt 17\n5 up\n3 left\n";
    // Cut in the middle of its last line, as a killed game can leave it.
    write_file(dir.path / ("x.flight." + dead + ".tmp"), ours + frames + "12 ri");
    // A leftover of an earlier version, which did not name its recording.
    write_file(
        dir.path / ("x.flight." + older_dead + ".tmp"),
        "# A flight recorded by flightsim 1.0.0; flightsim --play or flightsim-replay flies it again.\n" + frames);
    write_file(dir.path / "x.recovered-1.flight", "mine\n");  // never replaced
    // Left alone: a live writer, another recording's, not a recording, not the naming.
    write_file(dir.path / ("x.flight." + alive + ".tmp"), ours + frames);
    write_file(dir.path / ("y.flight." + dead + ".tmp"), recording_first_line("y.flight") + "\n" + frames);
    write_file(dir.path / ("x.flight.2.tmp"), "something else\n");
    write_file(dir.path / ("x.flight.x3.tmp"), ours + frames);
    const std::vector<std::string> before = sorted(dir.files());

    std::vector<std::string> kept;
    {
        FlightRecorder recorder;  // given up: its own files go with it
        kept = start_recording(recorder, (dir.path / "x.flight").string());
    }

    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], (dir.path / "x.recovered-2.flight").string());
    EXPECT_EQ(kept[1], (dir.path / "x.recovered-3.flight").string());
    EXPECT_EQ(read_file(dir.path / "x.recovered-1.flight"), "mine\n");
    for (const std::string& name : kept) {
        const std::string text = read_file(name);
        EXPECT_NE(text.find(frames + "# recovered: "), std::string::npos) << text;
        const std::vector<Flown> read = frames_of(parse_file(name));
        EXPECT_EQ(read.size(), 8u);
    }
    std::vector<std::string> expected;
    for (const std::string& name : before)
        if (name != "x.flight." + dead + ".tmp" && name != "x.flight." + older_dead + ".tmp") expected.push_back(name);
    expected.push_back("x.recovered-2.flight");
    expected.push_back("x.recovered-3.flight");
    EXPECT_EQ(sorted(dir.files()), sorted(expected));
}

TEST(FlightRecorder, OnlyARegularFileOrALinkToOneIsReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (dir.path / "socket").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/null", dir.path / "null");
    fs::create_symlink(dir.path / "fifo", dir.path / "to-fifo");
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"fifo", "it is a FIFO, not a regular file"},
        {"socket", "it is a socket, not a regular file"},
        {"null", "it is a character device, not a regular file"},
        {"to-fifo", "it is a FIFO, not a regular file"},
    };
    for (const auto& [name, why] : refused) {
        SCOPED_TRACE(name);
        const std::string path = (dir.path / name).string();
        FlightRecorder recorder;
        try {
            start_recording(recorder, path);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write the recording \"" + path + "\": " + why);
        }
    }
    ::close(listener);
    EXPECT_TRUE(fs::is_fifo(dir.path / "fifo"));
    EXPECT_TRUE(fs::is_socket(dir.path / "socket"));
    EXPECT_EQ(sorted(dir.files()), sorted({"fifo", "socket", "null", "to-fifo"}));

    // A link to a regular file: the link gives way to the recording, the file stays.
    write_file(dir.path / "old.flight", "old\n");
    fs::create_symlink(dir.path / "old.flight", dir.path / "link.flight");
    FlightRecorder recorder;
    start_recording(recorder, (dir.path / "link.flight").string());
    record_start(recorder, 1, 1000, 960, 720);
    record_frame(recorder, 17, keys("up"));
    finish_recording(recorder, std::nullopt);
    EXPECT_FALSE(fs::is_symlink(dir.path / "link.flight"));
    EXPECT_EQ(frames_of(parse_file(dir.path / "link.flight")).size(), 1u);
    EXPECT_EQ(read_file(dir.path / "old.flight"), "old\n");
}

TEST(FlightRecorder, ASecondRecordingToTheSameNameIsRefusedWhileTheFirstGoesOn) {
    TempDir dir;
    const fs::path path = dir.path / "both.flight";
    FlightRecorder first;
    start_recording(first, path.string());
    record_start(first, 1, 1000, 960, 720);
    record_frame(first, 17, keys("up"));
    {
        FlightRecorder second;
        try {
            start_recording(second, path.string());
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "cannot write the recording \"" + path.string() + "\": another game is recording to it");
        }
    }
    // The refused one took nothing away from the first, which finishes whole.
    finish_recording(first, std::nullopt);
    EXPECT_EQ(frames_of(parse_file(path)).size(), 1u);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"both.flight"});
    // Once finished, the name is free again.
    FlightRecorder third;
    EXPECT_NO_THROW(start_recording(third, path.string()));
}

}  // namespace

namespace {

// Going back writes the recording anew: the start's lines, the frames kept
// and those flown after; a file killed right after holds the same frames.
TEST(FlightRecorder, WrittenAnewWithTheFramesKept) {
    TempDir dir;
    const std::string path = (dir.path / "back.flight").string();
    FlightRecorder recorder;
    start_recording(recorder, path);
    record_start(recorder, 42, 1500, 800, 600, "approach");
    record_weather(recorder, WeatherSettings{-7.5, 1, std::nullopt});
    for (int n = 0; n < 100; ++n) record_frame(recorder, 17, keys("up"));
    keep_recording_safe(recorder, Plane(0), Objectives{}, GameEnd::none);
    // Gone back to frame 30: 20 frames of Up, then 10 of nothing after a resize.
    rewrite_recording(recorder, {FrameRun{20, 17, keys("up")}, FrameRun{10, 18, {}}},
                      {std::nullopt, WindowSize{640, 480}});
    EXPECT_EQ(recorder.frames, 30);
    // What a killed game would leave: a script of the frames kept.
    std::istringstream left(read_file(recorder.temp_path));
    const FlightScript kept = parse_script(left);
    ASSERT_EQ(kept.runs.size(), 2u);
    EXPECT_EQ(kept.runs[0].frames, 20);
    EXPECT_EQ(kept.runs[1].dt_ms, 18);
    ASSERT_EQ(kept.resizes.size(), 1u);
    EXPECT_EQ(kept.resizes[0].run, 1u);
    EXPECT_EQ(*kept.seed, 42u);
    EXPECT_EQ(*kept.start, "approach");
    ASSERT_TRUE(kept.weather);
    EXPECT_EQ(kept.weather->wind, -7.5);
    EXPECT_EQ(read_file(recorder.temp_path).substr(0, recording_first_line(path).size()), recording_first_line(path));
    EXPECT_FALSE(fs::exists(recorder.temp_path + ".rewound"));

    for (int n = 0; n < 5; ++n) record_frame(recorder, 17, keys("q"));
    finish_recording(recorder, final_state(recorder, Plane(0), Objectives{}, GameEnd::none));
    std::ifstream file(path);
    const FlightScript finished = parse_script(file);
    std::int64_t frames = 0;
    for (const FrameRun& run : finished.runs) frames += run.frames;
    EXPECT_EQ(frames, 35);
    EXPECT_TRUE(finished.runs.back().keys.q);
    EXPECT_NE(read_file(path).find("# final state: 35,"), std::string::npos);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"back.flight"});
}

}  // namespace
