#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frame/screen.h"
#include "session/present_way.h"
#include "script/flight_script.h"

struct Game;

// Where the start-up's time went, step by step, in ms of wall time (the
// benchmark's figures).
struct StartTimes {
    double display = 0;   // the graphics layer and the display
    double window = 0;    // the window and its first presenting
    double fonts = 0;
    // The pictures, read and scaled on a thread of their own meanwhile:
    double rows = 0;      // the landscape's and the city's, loaded and scaled
    double images = 0;    // the cloud, airport, wreck and aircraft pictures
    double clouds = 0;    // the cloud's sixteen stretches
    double waited = 0;    // for the pictures, after the window and the fonts
    double threads = 0;   // the drawing threads and their copies of the pictures
};

// How the game is started: in a desktop window, or headless (the replay tool,
// the benchmark, tests) at a given size, drawing frames or not.
struct StartOptions {
    bool window = true;
    bool draw = true;
    double W = DEFAULT_WINDOW_SIZE.w;  // headless window size; a window's too, when not from the desktop
    double H = DEFAULT_WINDOW_SIZE.h;
    bool size_from_desktop = true;  // a window sized from the desktop, as the game always is
    std::optional<std::uint64_t> seed;
    int draw_threads = 0;                     // threads drawing the scene; 0: one per processor
    PresentWay present = PresentWay::choose;  // how a window shows its frames
    StartTimes* times = nullptr;              // filled in when given
};

// Start-up up to the frame limiter: graphics layer, window, layers, images.
// The working directory must hold the images. Throws std::runtime_error with
// a one-line cause.
void start_up(Game& game, const StartOptions& options);

// The whole start-up of a headless run (no window): the replay tool, the
// benchmark and the rendering tests start the game this way.
std::unique_ptr<Game> start_headless(const StartOptions& options);

// Shuts the graphics layer down, once the game state is gone.
void shut_down_graphics();
