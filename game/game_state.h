#pragma once

#include <array>
#include <optional>
#include <vector>

#include "flight/plane.h"
#include "game/objectives.h"
#include "game/overlays.h"
#include "game/sound_cues.h"
#include "game/text.h"
#include "render/band_pool.h"
#include "render/canvas.h"
#include "render/layers_draw.h"
#include "render/scenery.h"
#include "world/clouds.h"
#include "world/layers.h"
#include "world/random.h"
#include "world/view.h"

struct SDL_Window;
struct SoundLink;
struct SDL_Renderer;
struct SDL_Texture;

// The window the finished frame is shown in. Absent in a headless run.
struct Display {
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // accelerated where the desktop has it
    SDL_Texture* texture = nullptr;    // the frame, uploaded for presentation
    int texture_w = 0;
    int texture_h = 0;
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

// The whole program state, owned by the frame loop and updated in place.
struct Game {
    Display display;
    Canvas canvas;             // the frame; not made when a headless run draws nothing
    bool drawing = false;      // frames are drawn (a window, or headless pictures)
    bool headless = false;     // no window: the end screen draws once and returns
    BandPool bands;            // draws the scene in bands of lines on several threads
    std::vector<ScenePictures> helper_pictures;  // one set per helper thread
    std::vector<CloudPieces> cloud_pieces;       // one per drawing thread

    double W = 0;
    double H = 0;

    LoadedImages images;
    // The picture shared by all sixteen landscape rows, and the one shared by
    // all three city rows, each prepared for drawing the rows.
    RowPicture landscape_picture;
    RowPicture city_picture;
    ParallaxRows landscape;
    ParallaxRows city;
    // One stretched cloud picture per pair of whole stretch factors.
    std::array<SpriteHandle, MAX_CLOUD_STRETCH * MAX_CLOUD_STRETCH> cloud_images;
    CloudShapes cloud_shapes;  // of each stretched picture

    View view;
    SpriteHandle airport_image;
    std::optional<Plane> plane;
    CloudField clouds;
    CloudsToDraw clouds_to_draw;  // this frame's, kept for its room
    Objectives objectives;
    Random random;
    Fonts fonts;
    PanelText panel_text;
    OverlayText overlay_text;
    bool assist = false;  // the flight-assist panel is shown (F2, --assist)

    double dt = 0;  // s
    long frame = 0;
    long last_frame = 0;
    bool run = true;
    double positional_change = 0;
    GameEnd end = GameEnd::none;  // how the game ended, once it has

    // Where the frames' sound goes, when it is heard (a device, a WAV file).
    SoundLink* sound = nullptr;
    SoundCues sound_cues;
};

const SpriteHandle& cloud_picture(const Game& game, const Cloud& cloud);
