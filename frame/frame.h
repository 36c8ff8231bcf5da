#pragma once

// The frame, in order. The loop that runs it is fly_frame's caller in
// app/flight_loop.cpp (the keys and gamepads), play_recording() in
// app/recording_player.cpp (--play) or the replay tool's; each pass measures the
// frame time (FrameLimiter::tick, app/frame_limiter.cpp), reads the input
// (poll_input, read_held_keys, app/input.cpp), runs the frame, records it
// (session/flight_run.cpp) and holds a pause between two frames
// (hold_paused, app/pause.cpp).
//
// run_frame (frame/frame.cpp):
//   1. the rules: step_flight (core/flight_step.cpp) advances the frame
//      counter, the scene (clouds, view, rows), takes the window events (a
//      close ends the program), the held keys, the flight step
//      (Plane::update_physics, flight/plane.cpp), the end checks, the
//      objectives and the success check. After a resize the pictures are
//      fitted to the new window: fit_screen (frame/screen.cpp);
//   2. updateScreen (frame/frame.cpp), which only reads what the step left:
//      a. what the landing report and the sound hear of it:
//         observe_landing (practice/landing_report.cpp), watch_approach
//         (aids/approach_watch.cpp), hear_frame (aids/sound_cues.cpp);
//      b. the scene, drawn in bands on several threads: sky and rows
//         draw_sky_and_rows (render/layers_draw.cpp), airports, landing aids,
//         the shadow where the aircraft was before the step, and clouds
//         draw_airports, draw_shadow, draw_clouds (render/scenery.cpp,
//         hud/aids_draw.cpp), the aircraft's sprite draw_aircraft
//         (render/aircraft.cpp) and the ghost over it draw_ghost
//         (hud/ghost_draw.cpp), with the indicators' background over them;
//         the muted marker (draw_muted_marker, hud/overlays.cpp) when
//         the sound is off;
//      c. a crash or an end outside the runways: endScreen
//         (frame/end_screen_loop.cpp), which draws its texts with
//         draw_end_screen (hud/end_screen.cpp);
//      d. the flight indicators panel: draw_indicator_lines or
//         draw_flight_indicators (hud/panels.cpp);
//      e. the objectives panel as the step latched them: objectives_panel
//         (hud/panels.cpp); then the assist's panels draw_assist_panels
//         (hud/overlays.cpp), and a success's endScreen;
//      f. the finished frame presented: present (frame/present.cpp).

#include <vector>

#include "core/flight_step.h"
#include "flight/controls.h"
#include "script/window_event.h"

struct Game;

enum class FrameResult {
    running,  // the next frame follows
    ended,    // the game has ended: its end screen was shown and dismissed
    closed,   // a close request: the program ends at once
};

// One frame of the game: the frame time in whole milliseconds, the window
// events in arrival order and the held keys. Both the desktop game and the
// headless tools run the game through this.
FrameResult run_frame(Game& game, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events);

// The sound is heard and muted (M, --mute): the frame shows a marker.
bool sound_muted(const Game& game);

// The scene alone, as the flight's view shows it: sky, rows, airports and
// clouds, without the aircraft, its shadow or the panels (the title menu's
// backdrop).
void draw_backdrop(Game& game);

// Draws the frame the step left: scene, end screens, panels.
FrameResult updateScreen(Game& game, const FlightStep& step);
