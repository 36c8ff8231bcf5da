/*
 * Paints the recording player's bar into a picture of its own and blits that onto the frame with a
 * single alpha, so strip, marks and text fade together. The caller asks for the bar's place first
 * and hands it to the drawing, which keeps the box and the timeline's rectangle in the PlayerBar.
 * Turning a point in the window into a place on the timeline reads that stored rectangle, so it
 * answers for the bar as last drawn, and gives -1 before the first drawing.
 */
#include "hud/player_bar.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "hud/hud.h"
#include "render/canvas.h"

namespace {

// Also how far outside the timeline a point still counts as on it, in player_bar_fraction.
constexpr int PAD = 8;           // px around the bar's contents
constexpr int MARK_HEIGHT = 16;  // px: the events' marks, the playhead
constexpr int TRACK_HEIGHT = 6;  // px: the timeline's line
constexpr int ROW_GAP = 6;       // px between the timeline and the text
constexpr int MARK_WIDTH = 2;
constexpr int PLAYHEAD_WIDTH = 4;

// On the dark strip (luminance 0.009) white text stands at 17:1 and each of
// these at 4.5:1 or more.
constexpr SDL_Color STRIP{20, 24, 32, 255};
constexpr SDL_Color TRACK{130, 135, 145, 255};
constexpr SDL_Color PLAYED{90, 160, 255, 255};
constexpr SDL_Color PLAYHEAD{255, 255, 255, 255};

SDL_Color mark_color(EventKind kind) {
    switch (kind) {
        case EventKind::takeoff: return {80, 220, 100, 255};
        case EventKind::gear_up:
        case EventKind::gear_down: return {240, 200, 60, 255};
        case EventKind::flaps: return {90, 210, 255, 255};
        case EventKind::touchdown: return {255, 150, 60, 255};
        case EventKind::objective: return {255, 255, 255, 255};
        case EventKind::end: return {255, 110, 110, 255};
    }
    // Reached only by a value outside the cases above.
    return {255, 255, 255, 255};
}

// SDL_FillRect overwrites pixels, alpha included, without blending; a box of no width paints
// nothing.
void fill(SDL_Surface* surface, SDL_Rect box, SDL_Color color) {
    SDL_FillRect(surface, &box, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
}

void put_text(SDL_Surface* surface, const TextLine& line, int x, int y) {
    SDL_Rect at{x, y, line.w, line.h};
    // Only the line's own size is copied, since its image may be wider.
    SDL_Rect from{0, 0, line.w, line.h};
    SDL_BlitSurface(line.image, &from, surface, &at);
}

// The speed is an exponent: 2 gives 1 << 2, "4x", and -1 gives "1/2x".
std::string speed_text(int speed) {
    if (speed >= 0) return std::to_string(1 << speed) + "x";
    return "1/" + std::to_string(1 << -speed) + "x";
}

// Taken from the font and not from the text, which keeps the bar's height steady.
int line_height(const Hud& hud) { return TTF_FontLineSkip(hud.fonts.panel); }

}  // namespace

PlayerBar::~PlayerBar() {
    if (picture) SDL_FreeSurface(picture);
}

std::string played_time(std::int64_t ms) {
    // Cuts off rather than rounds, and shows a negative time as 0: 83456 ms is 834 tenths, so 83 s
    // and "1:23.4".
    const std::int64_t tenths = std::max<std::int64_t>(ms, 0) / 100;
    const std::int64_t s = tenths / 10;
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64 ".%" PRId64, s / 3600, s / 60 % 60,
                      s % 60, tenths % 10);
    else
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ".%" PRId64, s / 60, s % 60, tenths % 10);
    return text;
}

int player_bar_height(const Hud& hud) { return PAD + MARK_HEIGHT + ROW_GAP + line_height(hud) + PAD; }

SDL_Rect player_bar_box(const Hud& hud, int W, int H, Band aircraft, int panels_end) {
    const int h = player_bar_height(hud);
    SDL_Rect box{0, H - h, W, h};
    // Above the aircraft when it reaches into the bottom, as long as the bar stays clear of the panels.
    if (aircraft.end > box.y && aircraft.first - h >= std::max(panels_end, 0) && aircraft.first < H)
        box.y = aircraft.first - h;
    return box;
}

void draw_player_bar(Canvas& canvas, Hud& hud, PlayerBar& bar, const SDL_Rect& box, const PlayerBarView& view) {
    if (!bar.picture || bar.picture->w != box.w || bar.picture->h != box.h) {
        if (bar.picture) SDL_FreeSurface(bar.picture);
        // Stored at once, so that after a failure the pointer is null and the freed picture is not
        // freed again.
        bar.picture = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!bar.picture) throw std::runtime_error(std::string("cannot make the player's bar: ") + SDL_GetError());
    }
    SDL_Surface* picture = bar.picture;
    // The picture is reused between frames, so the strip must first cover what was drawn last
    // time.
    fill(picture, SDL_Rect{0, 0, box.w, box.h}, STRIP);

    // The timeline, its events and the playhead.
    const int track_w = std::max(1, box.w - 2 * PAD);
    // Gives a time's x in the picture, held to the track's ends, and the left end when the length
    // is 0. With a track of 1000 px, half the flight falls at 8 + 499 = 507.
    const auto x_of = [&](std::int64_t ms) {
        const double at = view.total_ms > 0 ? static_cast<double>(ms) / static_cast<double>(view.total_ms) : 0;
        return PAD + static_cast<int>(std::clamp(at, 0.0, 1.0) * (track_w - 1));
    };
    const int mark_top = PAD;
    const int track_top = mark_top + (MARK_HEIGHT - TRACK_HEIGHT) / 2;
    fill(picture, SDL_Rect{PAD, track_top, track_w, TRACK_HEIGHT}, TRACK);
    const int head = x_of(view.shown_ms);
    fill(picture, SDL_Rect{PAD, track_top, head - PAD, TRACK_HEIGHT}, PLAYED);
    if (view.events)
        for (const FlightEvent& event : *view.events)
            fill(picture, SDL_Rect{x_of(event.ms) - MARK_WIDTH / 2, mark_top, MARK_WIDTH, MARK_HEIGHT},
                 mark_color(event.kind));
    // Drawn after the events so that no mark hides it, and 2 px taller than them at both ends.
    fill(picture, SDL_Rect{head - PLAYHEAD_WIDTH / 2, mark_top - 2, PLAYHEAD_WIDTH, MARK_HEIGHT + 4}, PLAYHEAD);
    // In the window's coordinates, unlike the drawing above, as points are tested against it
    // there.
    bar.track = SDL_Rect{box.x + PAD, box.y + mark_top - 2, track_w, MARK_HEIGHT + 4};

    // The text: what plays and where, and the keys to know.
    const std::string left = std::string(view.paused ? "Paused " : "Playing") + "  " + played_time(view.shown_ms) +
                             " / " + played_time(view.total_ms) + "  " + speed_text(view.speed);
    const int text_top = mark_top + MARK_HEIGHT + ROW_GAP;
    put_text(picture, render_line(bar.left, hud.fonts.panel, left), PAD, text_top);
    const TextLine& right = render_line(bar.right, hud.fonts.panel, "F1 keys  Esc leave");
    // The keys are left out when they would come closer than PAD to the text on the left: widths
    // of 300 and 180 px need a bar of at least 504.
    if (bar.left.w + 3 * PAD + right.w <= box.w) put_text(picture, right, box.w - PAD - right.w, text_top);

    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(picture, static_cast<Uint8>(std::clamp(view.shown, 0, 255)));
    // A copy, because SDL_BlitSurface writes the clipped rectangle back into the one it is given.
    SDL_Rect at = box;
    SDL_BlitSurface(picture, nullptr, canvas.frame, &at);
    bar.box = box;
}

double player_bar_fraction(const PlayerBar& bar, int x, int y) {
    const SDL_Rect& t = bar.track;
    // The width test also keeps the division below from dividing by 0. Points up to PAD outside
    // the track are accepted and clamped to its nearer end, so the flight's start and end are easy
    // to hit.
    if (t.w <= 1 || x < t.x - PAD || x >= t.x + t.w + PAD || y < t.y - PAD || y >= t.y + t.h + PAD) return -1;
    return std::clamp(static_cast<double>(x - t.x) / (t.w - 1), 0.0, 1.0);
}
