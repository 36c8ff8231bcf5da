#pragma once

// The frame, in order. The loop that runs it is fly() in game/main.cpp (the
// keys and gamepads), play_script() in game/playback.cpp (--play) or the
// replay tool's; each pass measures the frame time (FrameLimiter::tick,
// game/frame_limiter.cpp), reads the input (poll_input, read_held_keys,
// game/input.cpp), runs the frame, records it (record_game_frame,
// keep_recording_safe, script/flight_recorder.cpp) and holds a pause
// between two frames (hold_paused, game/pause.cpp).
//
// run_frame (game/frame.cpp):
//   1. frame time and counter;
//   2. clouds spawned: spawn_clouds (world/clouds.cpp);
//   3. the view moved on and passed clouds dropped: shift_view_horizontally,
//      shift_view_vertically (world/view.cpp), discard_clouds (world/clouds.cpp);
//   4. the rows scrolled: scroll_landscape, scroll_city (world/layers.cpp);
//   5. window events: a close ends the program, a resize apply_resize (game/startup.cpp);
//   6. the held keys: apply_controls (flight/controls.cpp);
//   7. updateScreen (game/frame.cpp):
//      a. the shadow's caster as the aircraft was (shadow_caster,
//         render/scenery.cpp); the aircraft's update: the flight step
//         Plane::update_physics (flight/plane.cpp) and the sprite's screen
//         height aircraft_screen_y (world/view.cpp; the sprite itself is
//         drawn with the scene, in b); what the landing report and the sound hear of it:
//         observe_landing (game/landing_report.cpp), hear_frame (game/sound_cues.cpp);
//      b. the scene, drawn in bands on several threads: sky and rows
//         draw_sky_and_rows (render/layers_draw.cpp), airports, landing aids,
//         shadow and clouds draw_airports, draw_shadow, draw_clouds
//         (render/scenery.cpp, hud/aids_draw.cpp), the ghost draw_ghost
//         (game/ghost.cpp) and the aircraft's sprite draw_aircraft
//         (render/aircraft.cpp), with the indicators' background over it;
//      c. the end checks: end_check (world/objectives.cpp), and at an end
//         endScreen (game/end_screen_loop.cpp), which draws its texts with
//         draw_end_screen (hud/end_screen.cpp);
//      d. the flight indicators panel: draw_indicator_lines or
//         draw_flight_indicators (hud/panels.cpp);
//      e. the objectives panel, which latches the objectives it finds met:
//         objectives_panel (hud/panels.cpp); then the assist panel
//         draw_assist_panel (hud/overlays.cpp) and the success check;
//      f. the finished frame presented: present (game/present.cpp).

#include <vector>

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

// Draws and advances the frame: scene, flight step, end checks, panels.
FrameResult updateScreen(Game& game);
