#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "flight/controls.h"
#include "frame/game_state.h"
#include "render/canvas.h"

typedef struct _TTF_Font TTF_Font;

// A headless game drawing 960x720 frames (or another size) from the
// project's own images, for checks on rendered pixels. FLIGHTSIM_TEST_ASSETS
// names another image folder, for trying new pictures before they land.
// The scene is drawn on draw_threads threads (0: one per processor).
std::unique_ptr<Game> start_headless_game(int w = 960, int h = 720, std::uint64_t seed = 1, int draw_threads = 0);

// Held keys for the scripted take-offs of the scenery checks.
HeldKeys held(bool up, bool q, bool left, bool w, bool a);

// Runs n frames of the game with these keys at this frame time.
void fly(Game& game, long frames, const HeldKeys& keys = {}, int dt_ms = 17);

struct Rgb {
    int r, g, b;
};
Rgb pixel_at(const Game& game, int x, int y);
bool near(Rgb a, Rgb b, int tolerance = 2);

// What a fill of colour `over` at this alpha leaves over `under`.
Rgb blend(Rgb over, Rgb under, int alpha);

inline constexpr Rgb SKY{87, 184, 250};
inline constexpr Rgb WHITE{255, 255, 255};

// A copy of the frame as it is now, to compare with a later one.
struct FrameCopy {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[grid_index(x, y, w)]; }
};
FrameCopy copy_frame(const Game& game);

// Pixel width of one line of text in this font.
int text_width(TTF_Font* font, const std::string& text);

// Share of the fully opaque pixels of this line, rendered in white with this
// font, that are white in the frame when the line's top-left is at (x, y).
// Near 1 when the line is drawn there; low anywhere else.
double text_shown_at(const Game& game, TTF_Font* font, const std::string& text, int x, int y);

// Both aircraft pictures swapped for fully transparent ones of the same size,
// so a frame can be drawn without the aircraft; restored when this goes.
struct HiddenAircraft {
    explicit HiddenAircraft(Game& game);
    ~HiddenAircraft();
    HiddenAircraft(const HiddenAircraft&) = delete;
    HiddenAircraft& operator=(const HiddenAircraft&) = delete;

   private:
    Game& game;
    SpriteHandle gear_down;
    SpriteHandle gear_up;
};

// Saves the current frame (for looking at a failing case).
void save_frame_png(const Game& game, const std::string& path);
