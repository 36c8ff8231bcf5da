#pragma once

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "script/flight_script.h"

// A flight script that cannot be flown: it cannot be opened or read, or it
// has an error. The message is the whole line to show.
struct UnreadableScript : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A flight script opened to be flown, by the replay tool and by the game's
// --play. It is checked to its end before the first run is given, so an
// error anywhere stops the program before any frame; then it is read again
// run by run. Memory stays small whatever the script's length: a file is
// read twice, and a script that cannot be read twice (standard input, a
// pipe, a device) is copied, as it is checked, to an unlinked temporary file
// (in $TMPDIR, else /tmp) that is read the second time.
struct ScriptSource {
    ScriptSource() = default;
    ScriptSource(const ScriptSource&) = delete;
    ScriptSource& operator=(const ScriptSource&) = delete;

    std::string name;       // as given on the command line
    std::string program;    // that names itself in a message
    FlightScript settings;  // target, seed, window and start; no runs
    std::ifstream file;     // the script, or its copy
    std::optional<ScriptReader> reader;
};

// Opens and checks the script `name`; "-" is standard input when
// `dash_is_standard_input`. Throws UnreadableScript with
// `NAME:LINE: message` or `PROGRAM: cannot open the flight script "NAME":
// why`, and std::runtime_error when the copy cannot be written.
void open_script(ScriptSource& source, const std::string& name, const std::string& program,
                 bool dash_is_standard_input);

// The next run of frames and the window size the script gives before its
// first frame, if any; false when the script has no frames left. Throws
// UnreadableScript when the second reading fails.
bool next_run(ScriptSource& source, FrameRun& run, std::optional<WindowSize>& resize);
