#pragma once

// The flight core: one flight's rules and state, without any drawing. The
// game's frame, the replay tool, a challenge's start, the ghost's track, the
// summary and the sound's cues all fly a `Flight` with `step_flight`
// (core/flight_step.h); the drawing and the sound only read what it leaves.

#include <cstdint>
#include <optional>

#include "flight/plane.h"
#include "weather/shear_passage.h"
#include "weather/weather.h"
#include "world/clouds.h"
#include "world/layers.h"
#include "world/objectives.h"
#include "world/random.h"
#include "world/view.h"

struct Challenge;

// The sizes of the pictures the world is measured by, in pixels: the
// aircraft's picture sets the view's scale, the cloud's when a passed cloud
// is dropped, the rows' pictures how many tiles a row has.
struct PictureSizes {
    Size aircraft;  // the gear-down picture as loaded
    int cloud_width = 0;
    int landscape_w = 0;  // one landscape tile, as drawn
    int landscape_h = 0;
    int city_w = 0;  // one city tile, as drawn
    int city_h = 0;
};

// One flight: the aircraft, the view that follows it, the scene that scrolls
// with it, the objectives, the random source and the frame counters.
struct Flight {
    // False for a flight of the rules alone, with no view and no scene (a
    // ghost's track): the step leaves the scene out.
    bool scene = true;
    PictureSizes sizes;
    double W = 0;  // the window the view is configured for, px
    double H = 0;

    View view;
    std::optional<Plane> plane;  // made by the first view configuration, then kept
    ParallaxRows landscape;
    ParallaxRows city;
    CloudField clouds;
    Objectives objectives;
    Random random;

    double dt = 0;  // s, this frame's
    long frame = 0;
    long last_frame = 0;  // the frame of the last gear action
    double positional_change = 0;
    std::int64_t flown_ms = 0;    // the frame times so far
    GameEnd end = GameEnd::none;  // how the flight ended, once it has
    const Challenge* challenge = nullptr;
    std::optional<Weather> weather;  // none in still air
    // How far the air, and the clouds in it, has moved along the ground (m);
    // the clouds are kept where they are in the air. 0 in still air.
    double cloud_drift = 0;
    ShearPassage shear;              // the challenge's microburst, when it has one
};

// A flight about to start, before its first view: sizes, window and rows.
// `seed` seeds the random source (none: a new one every run).
void prepare_flight(Flight& flight, const PictureSizes& sizes, double W, double H, std::optional<std::uint64_t> seed);

// Sets the view for a window of W x H; makes the aircraft on the first call.
void configure_flight_view(Flight& flight, double W, double H);

// The start of a flight once its window is known: the first view (and the
// aircraft), the objectives with a target altitude drawn, no clouds, frame 0.
void start_flight(Flight& flight);

// A flight of the rules alone (no view, no scene), as a script starts it:
// at the start of the first runway, or at a challenge's start, with the
// objectives of that target altitude.
Flight rules_only_flight(int target_altitude, const Challenge* challenge);

// Sets up the weather of the flight about to start: the challenge's, its
// wind and gusts replaced by those a script or the command line chose; none
// in still air. Seeded from the flight's seed, so the flight replays exactly.
void start_weather(Flight& flight, const std::optional<WeatherSettings>& chosen);

// A new flight in the same window (fly again): a new aircraft at the start,
// the view, rows and clouds as at start-up, and objectives with a new target
// altitude. The random source is seeded anew from the old one, so a seeded
// game's next flights come out the same each time.
void restart_flight(Flight& flight);

// The same with the random source seeded with `seed`, as a recording's
// flight started (a kept landing watched again in the same window).
void restart_flight(Flight& flight, std::uint64_t seed);
