/*
 * Checks that a flight script gives the same runs whether it comes from a regular file or from a
 * FIFO, and that an error is reported before any run is handed out. ScriptFile puts the text in
 * place, open_script reads the settings and finds the errors, and next_run then delivers the runs
 * one by one. A FIFO cannot be read a second time, so a copy goes to the temporary folder, and the
 * tests steer TMPDIR to observe that copy or to make it fail.
 */
#include "script/script_source.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        // temp_directory_path follows TMPDIR, so a TempDir has to be made before a TemporaryFolder
        // points that variable elsewhere.
        std::string name = (fs::temp_directory_path() / "script-source-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// TMPDIR for as long as this lives.
struct TemporaryFolder {
    explicit TemporaryFolder(const std::string& dir) {
        // The old value is copied at once, as the setenv below may invalidate the pointer.
        if (const char* old = std::getenv("TMPDIR")) before = old;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (before)
            setenv("TMPDIR", before->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // Empty means that TMPDIR was not set, which is restored by unsetting it and not by an empty
    // value.
    std::optional<std::string> before;
};

// A script in a regular file, or in a FIFO that a thread writes into once
// the script is opened: one that can be read twice and one that cannot.
struct ScriptFile {
    ScriptFile(const fs::path& file, const std::string& text, bool fifo) : path(file.string()) {
        if (!fifo) {
            std::ofstream(path, std::ios::binary) << text;
            return;
        }
        // A reader that stops early must not end the test with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        mkfifo(path.c_str(), 0600);
        // Opening a FIFO for writing blocks until a reader opens it, so this cannot happen on the
        // test's own thread. The path and text are captured by copy because the thread outlives
        // the constructor's arguments.
        writer = std::thread([p = path, text] { std::ofstream(p, std::ios::binary) << text; });
    }
    ~ScriptFile() {
        // Destroying a thread that is still joinable would end the program. The join waits until
        // the FIFO has had a reader, so a test has to open the script it made.
        if (writer.joinable()) writer.join();
    }
    std::string path;
    std::thread writer;
};

// Each run as "frames/dt/keys[@WxH]", as the parser gives them and as a source does.
std::string runs_of(const FlightScript& script) {
    std::string text;
    // Walks the resizes in step with the runs, which relies on their being in order of run with at
    // most one for each. A run of 4 frames at 17 ms with no keys and a resize reads
    // "4/17/00@700x500".
    std::size_t next = 0;
    for (std::size_t r = 0; r < script.runs.size(); ++r) {
        const FrameRun& run = script.runs[r];
        text += std::to_string(run.frames) + "/" + std::to_string(run.dt_ms) + "/" + std::to_string(run.keys.up) +
                std::to_string(run.keys.q);
        if (next < script.resizes.size() && script.resizes[next].run == r) {
            text +=
                "@" + std::to_string(script.resizes[next].size.w) + "x" + std::to_string(script.resizes[next].size.h);
            ++next;
        }
        text += " ";
    }
    return text;
}

std::string runs_of(ScriptSource& source) {
    std::string text;
    FrameRun run;
    // Declared outside the loop, so a size left over from an earlier run would show in the text:
    // next_run has to empty it for a run without a resize.
    std::optional<WindowSize> resize;
    while (next_run(source, run, resize)) {
        text += std::to_string(run.frames) + "/" + std::to_string(run.dt_ms) + "/" + std::to_string(run.keys.up) +
                std::to_string(run.keys.q);
        if (resize) text += "@" + std::to_string(resize->w) + "x" + std::to_string(resize->h);
        text += " ";
    }
    return text;
}

const char* kind(bool fifo) { return fifo ? "a FIFO" : "a file"; }

}  // namespace

TEST(ScriptSource, FileAndPipeGiveTheParsersRunsWithNothingLeftBehind) {
    std::string text = "# a flight\nseed 42\ntarget 1300\nwindow 800 600\nresize 640 480\n3 up\n";
    for (int i = 0; i < 30000; ++i)  // more than the reader's blocks, and runs that never merge
        text += i % 2 ? "1 up q\n" : "dt 16\n2 up\ndt 17\n";
    text += "resize 1 1\nresize 700 500\n# the last of them counts\n4 -\nresize 9 9\n";
    std::istringstream in(text);
    const FlightScript parsed = parse_script(in);
    // One run from "3 up", 30000 from the loop and one from "4 -". The loop's neighbours differ in
    // dt and in the q key. The final resize has no run after it and adds none.
    ASSERT_EQ(parsed.runs.size(), 30002u);

    TempDir dir;
    // The copies get a folder of their own, so that finding it empty says something about the copy
    // alone.
    TempDir copies;
    const TemporaryFolder tmp(copies.path.string());
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(kind(fifo));
        const ScriptFile file(dir.path / (fifo ? "fifo" : "file"), text, fifo);
        ScriptSource source;
        open_script(source, file.path, "prog", false);
        EXPECT_EQ(source.settings.seed, 42u);
        EXPECT_EQ(source.settings.target, 1300);
        ASSERT_TRUE(source.settings.window);
        EXPECT_EQ(source.settings.window->w, 800);
        EXPECT_TRUE(fs::is_empty(copies.path));  // the copy has no name from the start
        EXPECT_EQ(runs_of(source), runs_of(parsed));
    }
}

TEST(ScriptSource, AnErrorAnywhereStopsBeforeTheFirstRun) {
    TempDir dir;
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(kind(fifo));
        const ScriptFile file(dir.path / (fifo ? "fifo" : "file"), std::string(20000, '\n') + "5 up\n7 upp\n", fifo);
        ScriptSource source;
        try {
            open_script(source, file.path, "prog", false);
            ADD_FAILURE() << "no error";
        } catch (const UnreadableScript& error) {
            EXPECT_EQ(std::string(error.what()), file.path + ":20002: unknown key \"upp\"");
        }
        fs::remove(file.path);
    }
    const std::string missing = (dir.path / "missing").string();
    // A script that cannot be opened has no line to blame, so its message starts with the
    // program's name where a parse error starts with the path and line.
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {dir.path.string(), "prog: cannot open the flight script \"" + dir.path.string() + "\": it is a folder"},
        {missing, "prog: cannot open the flight script \"" + missing + "\": No such file or directory"},
    };
    for (const Case& c : cases) {
        ScriptSource source;
        try {
            open_script(source, c.name, "prog", false);
            ADD_FAILURE() << "no error";
        } catch (const UnreadableScript& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(ScriptSource, ACopyThatCannotBeKeptIsTheProgramsFailureNotTheScripts) {
    TempDir dir;
    // The folder does not exist, so the copy that a FIFO needs cannot be created.
    const TemporaryFolder tmp((dir.path / "no-such-folder").string());
    const ScriptFile file(dir.path / "fifo", "5 up\n", true);
    ScriptSource source;
    try {
        open_script(source, file.path, "prog", false);
        // Caught ahead of the general handler, so that blaming the script fails the test even
        // though the exception may also be a runtime_error.
        ADD_FAILURE() << "no error";
    } catch (const UnreadableScript& error) {
        ADD_FAILURE() << error.what();
    } catch (const std::runtime_error& error) {
        // rfind from position 0 matches only at the start, which leaves the system's reason after
        // it open.
        EXPECT_EQ(std::string(error.what()).rfind("cannot keep a copy of the flight script", 0), 0u) << error.what();
    }
}
