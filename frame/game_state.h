#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/flight.h"
#include "core/flight_step.h"
#include "practice/ghost_track.h"
#include "practice/landing_report.h"
#include "session/present_way.h"
#include "aids/approach_watch.h"
#include "aids/sound_cues.h"
#include "frame/screenshot.h"
#include "hud/hud.h"
#include "render/aircraft.h"
#include "replay_player/played_flight.h"
#include "render/band_pool.h"
#include "render/canvas.h"
#include "render/layers_draw.h"
#include "render/scenery.h"
#include "settings/settings.h"
#include "world/clouds.h"

struct SDL_Window;
struct SoundLink;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

// The window the finished frame is shown in. Absent in a headless run.
struct Display {
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    SDL_Window* window = nullptr;
    PresentWay way = PresentWay::window_surface;  // as chosen at start-up
    std::string offered;                          // the renderer SDL offered and the way chosen, in words
    // The window surface as last asked for; the frame is drawn straight into
    // its pixels while the two have the same size and pixel layout.
    SDL_Surface* surface = nullptr;
    // The texture way's renderer and the frame's texture (or the frame's
    // top-left part, as much as the renderer's textures can hold).
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_w = 0;
    int texture_h = 0;
    int max_texture_w = 0;  // 0: no limit
    int max_texture_h = 0;
    double present_ms = 0;  // the last frame's presenting, wall time (for the benchmark)
};

// The images as loaded, never changed; scaled copies are made from them.
struct LoadedImages {
    SpriteHandle cloud_image;
    SpriteHandle airport_image_og;
    SpriteHandle crash_image_og;
    SpriteHandle plane_sprite_og;   // mirrored: nose toward the direction of flight
    SpriteHandle plane2_sprite_og;  // mirrored
};

// A drawing thread's own copies of the pictures the scene blits through
// SDL: SDL keeps blit state in each picture, so no two threads may blit the
// same one. (The clouds are drawn by the game itself and only read.)
struct ScenePictures {
    RowPicture landscape;
    RowPicture city;
    SpriteHandle airport;
};

// The whole program state, owned by the frame loop and updated in place:
// the flight's rules in `flight`, and around them what draws it, shows it
// and hears it.
struct Game {
    Display display;
    Canvas canvas;                               // the frame; not made when a headless run draws nothing
    bool drawing = false;                        // frames are drawn (a window, or headless pictures)
    bool headless = false;                       // no window: the end screen draws once and returns
    BandPool bands;                              // draws the scene in bands of lines on several threads
    std::vector<ScenePictures> helper_pictures;  // one set per helper thread
    std::vector<CloudPieces> cloud_pieces;       // one per drawing thread

    Flight flight;
    FlightStep step;  // what the flight's rules did in the last frame

    LoadedImages images;
    // The picture shared by all sixteen landscape rows, and the one shared by
    // all three city rows, each prepared for drawing the rows.
    RowPicture landscape_picture;
    RowPicture city_picture;
    // One stretched cloud picture per pair of whole stretch factors.
    CloudPictures cloud_images;
    CloudShapes cloud_shapes;  // of each stretched picture

    SpriteHandle airport_image;
    AircraftPictures plane_pictures;
    CloudsToDraw clouds_to_draw;  // this frame's, kept for its room
    Hud hud;              // the panels' and overlays' fonts and rendered lines
    bool assist = false;  // the flight-assist panel is shown (F2, --assist)
    ApproachWatch approach;  // what the landing aids keep between frames; watched with the assist off too

    bool run = true;

    // A landing challenge's landing so far, and the report its end screen
    // shows, with where a score would place among the kept ones.
    LandingTrack landing;
    std::vector<std::string> report_lines;
    int report_score = 0;
    std::function<std::string(int score)> placement;

    // A recorded flight drawn as a translucent aircraft where it was at the
    // same time since the start (--ghost); empty for none. Only drawn.
    std::optional<GhostFlight> ghost;
    SpriteHandle ghost_source;        // the aircraft picture the ghost's copies were made from
    AircraftPictures ghost_pictures;  // copies of both gear pictures (a ghost is never a wreck)
    bool can_retry = false;           // R on the end screen flies again (a flight flown with the keys)
    bool retry = false;               // R was pressed: the game loop starts a new flight
    // The flight was chosen in the title menu (--menu) and ends back there:
    // the end screen says so and Esc leaves it, the pause menu has Main menu.
    bool from_menu = false;
    bool quit = false;  // Quit in the pause menu, or a close request: the program ends
    // The keyboard's keys for the actions: their names, and SDL's key codes
    // for them (made at start-up, the video layer started).
    KeyBindings bindings = default_bindings();
    std::array<std::int32_t, ACTION_COUNT> key_codes{};
    // The settings as the settings screen changes them, and the file they
    // are kept in (empty: not kept, --no-config).
    Settings settings;
    std::string settings_file;
    // A short line over the frames until frame `notice_until` (where a screenshot went).
    std::string notice;
    long notice_until = 0;
    ScreenshotWriter screenshots;  // F12's pictures, written on a thread of their own
    // Where the frames' sound goes, when it is heard (a device, a WAV file).
    SoundLink* sound = nullptr;
    SoundCues sound_cues;
    // Drawn over the finished frame right before it is presented: the
    // recordings' player's bar (--play). Empty in a flight.
    std::function<void(Game&)> before_present;
    bool watching = false;  // a recording plays (--play): F1's help shows the player's keys
    // The flight flown so far, its frames and snapshots, to go back in (Backspace).
    RecordingPlayer flown;
    // W on the end screen shows the flight's last seconds again (a flight
    // flown with the keys); false on a close request. Empty: W does nothing.
    std::function<bool(Game&)> watch_landing;
};

// The parts of the game the frame's rules step, for flying without drawing.
inline LiveFlight live_flight(Game& game) {
    return {game.flight, game.step, game.landing, game.sound_cues, game.ghost ? &*game.ghost : nullptr};
}

const SpriteHandle& cloud_picture(const Game& game, const Cloud& cloud);
