#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "flight/controls.h"
#include "script/flight_script.h"
#include "script/window_event.h"
#include "weather/weather.h"
#include "world/objectives.h"

struct Plane;

// Writes the flight being flown as a flight script that flightsim-replay
// reads. Frames with the same frame time and keys are merged into one line as
// they come, so a long flight costs no memory; the lines go to a temporary
// file in the recording's folder, renamed to the recording's name once the
// flight is over, so a recording is either whole or absent.
//
// Crash safety: the temporary file is a flight script up to its last whole
// line at every moment (its first line names the recording it becomes), and
// it is written out at least once a second of flight, with the game's state
// at that frame as a comment. When the game is killed, the next recording to
// the same name finds the file (its writer gone) and keeps it as
// NAME.recovered-N.flight. A lock file (the recording's name + ".lock") held
// while flying keeps a second game from recording to the same name.
//
// Going back (Backspace) keeps only the flight as it finally goes: the
// recording is written anew, its start's lines and the frames kept, into a
// second temporary file beside the first (NAME.PID.tmp.rewound), which then
// takes the first one's name by a rename. A game killed meanwhile leaves the
// flight as it went before going back, or as it goes since, never a mix.
struct FlightRecorder {
    FlightRecorder() = default;
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;
    ~FlightRecorder();  // an unfinished recording leaves no file behind

    std::string path;       // the finished recording
    std::string temp_path;  // written while flying
    std::string lock_path;
    int lock_fd = -1;
    std::FILE* file = nullptr;
    std::string shown_path;  // as given, for messages
    long frames = 0;         // frames recorded so far
    // A frame time the script format cannot hold (a stall of over 10 s, a
    // stopped process) ends the recording there, so what came before replays.
    bool cut_short = false;
    // The flight has weather: its final state has the replay's weather columns too.
    bool weather_columns = false;

    // The run of identical frames not written yet.
    long run_frames = 0;
    int run_dt_ms = 0;
    HeldKeys run_keys;
    int written_dt_ms = 0;  // the frame time the written lines stand at; 0 before the first

    long unflushed_ms = 0;   // frame time recorded since the file was last written out
    std::string state_line;  // kept, so writing out the state allocates nothing
    std::string start_lines;  // the start's statements (seed, target, window...), for writing anew

    // What has been written, as it stood before a recording written anew.
    struct Written {
        long frames;
        bool cut_short;
        long run_frames;
        int run_dt_ms;
        HeldKeys run_keys;
        int written_dt_ms;
        long unflushed_ms;
    };
};

// How much flight a killed game may lose at most: the recording is written
// out after every this much frame time.
inline constexpr long RECORDING_FLUSH_MS = 1000;

// The first line of a recording to `path`, and of its temporary file.
std::string recording_first_line(const std::string& path);

// The name an unfinished recording to `path` is kept under: NAME.recovered-N.flight
// beside it, NAME being the file name without a final ".flight".
std::string recovered_name(const std::string& path, int n);

// Takes the lock of `path`, keeps the unfinished recordings to `path` that
// killed games left, and opens the temporary file beside it. Throws
// std::runtime_error with a one-line cause when it cannot be written there,
// when `path` is something else than a regular file (or a symbolic link to
// one), or when another game records to it. Returns the names the unfinished
// recordings are now kept under, as given (relative names stay relative).
std::vector<std::string> start_recording(FlightRecorder& recorder, const std::string& path);

// What the flight starts with: the random seed, the target altitude, the
// window size in whole pixels and, for a challenge, the start it is named
// by. Before the first frame.
void record_start(FlightRecorder& recorder, std::uint64_t seed, int target_altitude, int width, int height,
                  const char* start = nullptr);

// The wind and gusts chosen for the flight, as a `weather` line (exactly,
// so the flight replays). After record_start, before the first frame.
void record_weather(FlightRecorder& recorder, const WeatherSettings& settings);

// One flown frame: its frame time and the keys it was flown with. Frames
// after one whose frame time a script cannot hold are not recorded.
void record_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys);

// After a game frame: writes the file out, with the game's state as a
// comment, once RECORDING_FLUSH_MS of frame time has gathered since the last
// time, so a killed game loses at most that much of its flight.
void keep_recording_safe(FlightRecorder& recorder, const Plane& plane, const Objectives& objectives, GameEnd end);

// A window resize to w x h pixels, applied in the frame recorded next.
void record_resize(FlightRecorder& recorder, int w, int h);

// A frame the game loop ran with these events: its resizes and the frame,
// unless a close request ended it before the flight step.
void record_game_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys,
                       const std::vector<WindowEvent>& events);

// The flight goes on from an earlier frame: the recording written anew with
// its start's lines and these frames, a run's resize before its first frame.
// Throws std::runtime_error when it cannot be; the recording is then as it was.
void rewrite_recording(FlightRecorder& recorder, const std::vector<FrameRun>& runs,
                       const std::vector<std::optional<WindowSize>>& resizes);

// The closing comment: the last recorded frame's CSV row, as flightsim-replay
// writes it for this recording, so a replay can be checked against the game;
// for a recording cut short or without frames, a line that says so.
std::string final_state(const FlightRecorder& recorder, const Plane& plane, const Objectives& objectives, GameEnd end);

// Writes what is left, then `closing` as a comment when given, and renames the
// file to its name. Throws std::runtime_error when anything could not be written.
void finish_recording(FlightRecorder& recorder, const std::optional<std::string>& closing);
