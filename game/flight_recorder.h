#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "game/controls.h"
#include "game/frame.h"
#include "game/objectives.h"

struct Plane;

// Writes the flight being flown as a flight script that flightsim-replay
// reads. Frames with the same frame time and keys are merged into one line as
// they come, so a long flight costs no memory; the lines go to a temporary
// file in the recording's folder, renamed to the recording's name once the
// flight is over, so a recording is either whole or absent.
struct FlightRecorder {
    FlightRecorder() = default;
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;
    ~FlightRecorder();  // an unfinished recording leaves no file behind

    std::string path;       // the finished recording
    std::string temp_path;  // written while flying
    std::FILE* file = nullptr;
    std::string shown_path;  // as given, for messages
    long frames = 0;         // frames recorded so far
    // A frame time the script format cannot hold (a stall of over 10 s, a
    // stopped process) ends the recording there, so what came before replays.
    bool cut_short = false;

    // The run of identical frames not written yet.
    long run_frames = 0;
    int run_dt_ms = 0;
    HeldKeys run_keys;
    int written_dt_ms = 0;  // the frame time the written lines stand at; 0 before the first
};

// Opens the temporary file beside `path`; throws std::runtime_error with a
// one-line cause when it cannot be written there.
void start_recording(FlightRecorder& recorder, const std::string& path);

// What the flight starts with: the random seed, the target altitude and the
// window size in whole pixels. Before the first frame.
void record_start(FlightRecorder& recorder, std::uint64_t seed, int target_altitude, int width, int height);

// One flown frame: its frame time and the keys it was flown with. Frames
// after one whose frame time a script cannot hold are not recorded.
void record_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys);

// A window resize to w x h pixels, applied in the frame recorded next.
void record_resize(FlightRecorder& recorder, int w, int h);

// A frame the game loop ran with these events: its resizes and the frame,
// unless a close request ended it before the flight step.
void record_game_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys,
                       const std::vector<WindowEvent>& events);

// The closing comment: the last recorded frame's CSV row, as flightsim-replay
// writes it for this recording, so a replay can be checked against the game;
// for a recording cut short or without frames, a line that says so.
std::string final_state(const FlightRecorder& recorder, const Plane& plane, const Objectives& objectives,
                        GameEnd end);

// Writes what is left, then `closing` as a comment when given, and renames the
// file to its name. Throws std::runtime_error when anything could not be written.
void finish_recording(FlightRecorder& recorder, const std::optional<std::string>& closing);
