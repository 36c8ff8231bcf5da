/*
 * Builds the text for the instruments at the top left and the objectives at the top right,
 * measures it, and draws both panels at places worked out from the window's width and the widest
 * line. The rendered lines live in the Hud's panel_text, and what passes between the steps is
 * pointers into it, so the Hud must outlive them and a later rendering changes what they show. For
 * the instruments, rendering and measuring come first, and the lines are drawn from that result.
 * The objectives' box and panel share one measuring step, so both start from the same widths.
 */
#include "hud/panels.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "flight/plane.h"
#include "hud/aids_draw.h"
#include "hud/hud.h"
#include "hud/panel_layout.h"
#include "render/alpha_runs.h"
#include "render/canvas.h"
#include "render/colors.h"
#include "script/number_format.h"
#include "world/objectives.h"
#include "world/world.h"

namespace {

// Goes by the line's runs, which cover its own w x h pixels, because the image may be wider than
// the line.
void blit_text(Canvas& canvas, const TextLine& text, int x, int y) {
    draw_alpha_runs(canvas, text.image, text.runs, x, y);
}

}  // namespace

// The order here is the order on screen: line n is rendered into slot n of the panel's cache and
// stands n pitches down.
std::array<std::string, 13> flight_indicator_lines(const Plane& p) {
    const auto next = nearest_runway_distance(p.position);
    // May hold no distance, and then the line reads "none".
    return {
        "Thrust: " + format_fixed(p.thrust_level * 100, 0) + " %",
        "Flaps: " + format_fixed(p.flap_deflection, 0) + DEGREES,
        "Pitch: " + format_fixed(p.pitch, 1) + DEGREES,
        "H.Speed: " + format_fixed(p.horizontal_speed, 1) + " m/s",
        "V.Speed: " + format_fixed(p.vertical_speed, 1) + " v/s",
        "climb/sec: " + format_fixed(p.angle_of_attack, 1) + DEGREES,
        "Altitude: " + format_fixed(p.altitude, 1) + " m",
        "Position: " + format_fixed(p.position, 1) + " m",
        "Fuel: " + format_fixed(p.mass_fuel, 0) + " kg",
        std::string("Spoilers: ") + (p.spoilers ? "Deployed" : "Retracted"),
        std::string("Gear: ") + (p.gear_down ? "Down" : "Up"),
        "Next runway: " + (next ? format_fixed(*next, 0) + " m" : std::string("none")),
        std::string("brakes: ") + (p.brakes ? "applied" : "off"),
    };
}

FlightIndicators flight_indicators(Hud& hud, const Plane& plane, double W) {
    const auto texts = flight_indicator_lines(plane);
    FlightIndicators indicators{};
    int panel_width = 0;
    // Each row keeps its own cached line, so a row whose text is the same as in the last frame is
    // not rendered again.
    for (std::size_t n = 0; n < texts.size(); ++n) {
        indicators.lines[n] =
            &render_line(hud.panel_text.indicators[n], hud.fonts.panel_glyphs, hud.fonts.panel, texts[n]);
        panel_width = std::max(panel_width, indicators.lines[n]->w);
    }
    // The box starts at the window's left edge while the lines start 0.01 W in. With W = 1000 and
    // a widest line of 200 px it is 220 px wide, which leaves 10 px on either side of that line.
    // Its height is 2 * 15 + 25 * 13 = 355 px.
    indicators.background = SDL_Rect{0, 0, pixel_edge(INDICATORS_EXTRA_SHARE * W + panel_width),
                                     2 * PANEL_MARGIN + PANEL_LINE_PITCH * PANEL_LINES};
    return indicators;
}

void draw_indicator_lines(Canvas& canvas, const FlightIndicators& indicators, double W) {
    const int left = pixel_edge(INDICATORS_LEFT_SHARE * W);
    for (std::size_t n = 0; n < indicators.lines.size(); ++n)
        blit_text(canvas, *indicators.lines[n], left, PANEL_MARGIN + PANEL_LINE_PITCH * static_cast<int>(n));
}

void draw_flight_indicators(Canvas& canvas, Hud& hud, const Plane& plane, double W) {
    const FlightIndicators indicators = flight_indicators(hud, plane, W);
    // The background has to go down first, as the lines are drawn over it.
    fill_translucent(canvas, indicators.background, grey);
    draw_indicator_lines(canvas, indicators, W);
}

namespace {

// The objectives shown, rendered; the widest one's width.
int render_objectives(Hud& hud, const Objectives& objectives, std::array<const TextLine*, 3>& images) {
    // Entries before first_shown are left null, so callers must start at first_shown too. With
    // nothing to show the width is 0.
    int widest = 0;
    for (auto n = static_cast<std::size_t>(objectives.first_shown); n < 3; ++n) {
        images[n] = &render_line(hud.panel_text.objectives[n], hud.fonts.panel, objectives.objectives[n]);
        widest = std::max(widest, images[n]->w);
    }
    return widest;
}

// Grows to the left with the widest text while its right edge stays 40 px from the window's: with
// W = 1000 and a widest text of 200 px it runs from 690 to 960. Its height is 110 px however many
// rows are shown.
SDL_Rect objectives_backdrop(int widest, double W) {
    return SDL_Rect{pixel_edge(W - widest - OBJECTIVES_BACKDROP_FROM_RIGHT), OBJECTIVES_TOP,
                    widest + OBJECTIVES_BACKDROP_FROM_RIGHT - OBJECTIVES_RIGHT_MARGIN,
                    OBJECTIVES_BOTTOM - OBJECTIVES_TOP};
}

}  // namespace

SDL_Rect objectives_box(Hud& hud, const Objectives& objectives, double W, bool backdrop) {
    std::array<const TextLine*, 3> images{};
    const int widest = render_objectives(hud, objectives, images);
    if (backdrop) return objectives_backdrop(widest, W);
    // From the title's left edge to the widest text's right edge, the title's top to the last row's bottom.
    const int left = pixel_edge(W - widest - OBJECTIVES_TITLE_FROM_RIGHT);
    // Three rows end at 45 + 20 * 2 + 25 = 110 px down, two at 90.
    const int rows = 3 - objectives.first_shown;
    const int bottom = OBJECTIVES_FIRST_ROW + OBJECTIVES_ROW_PITCH * (rows - 1) + PANEL_LINE_PITCH;
    // Rounds the texts' left edge first and then adds the width, the way the panel places them, so
    // the box ends where the drawn text does.
    const int right = pixel_edge(W - widest - OBJECTIVES_TEXT_FROM_RIGHT) + widest;
    return SDL_Rect{left, PANEL_MARGIN, right - left, bottom - PANEL_MARGIN};
}

// Must lay its parts out as objectives_box reports them; a column or row moved here has to move
// there as well.
void objectives_panel(Canvas& frame, Hud& hud, const Objectives& objectives, double W, bool backdrop) {
    PanelText& text = hud.panel_text;
    std::array<const TextLine*, 3> images{};
    const int widest = render_objectives(hud, objectives, images);
    const int first = objectives.first_shown;
    // With the assist on, on its dark backdrop: the texts hold their
    // contrast over a white cloud, where a white box would vanish.
    if (backdrop) fill_assist_backdrop(frame, objectives_backdrop(widest, W));
    const TextLine& title = render_line(text.objectives_title, hud.fonts.panel, "Objectives:");
    blit_text(frame, title, pixel_edge(W - widest - OBJECTIVES_TITLE_FROM_RIGHT), PANEL_MARGIN);
    for (int n = first; n < 3; ++n) {
        const int box_x = pixel_edge(W - widest - OBJECTIVES_BOX_FROM_RIGHT);
        // Counted from the first one shown, so the rows close up: with first_shown 1, objective 1
        // takes the top row at 45 px.
        const int row = OBJECTIVES_FIRST_ROW + OBJECTIVES_ROW_PITCH * (n - first);
        const SDL_Rect box{box_x, row, CHECK_BOX_SIDE, CHECK_BOX_SIDE};
        if (objectives.met[static_cast<std::size_t>(n)]) {
            fill_rect(frame, box, white);
        } else {
            // An outline two pixels wide.
            const int far = CHECK_BOX_SIDE - CHECK_BOX_LINE;
            // The far strips start at 15 - 2 = 13, so the outline's outer size is that of a filled
            // box.
            fill_rect(frame, SDL_Rect{box_x, row, CHECK_BOX_SIDE, CHECK_BOX_LINE}, white);
            fill_rect(frame, SDL_Rect{box_x, row + far, CHECK_BOX_SIDE, CHECK_BOX_LINE}, white);
            fill_rect(frame, SDL_Rect{box_x, row, CHECK_BOX_LINE, CHECK_BOX_SIDE}, white);
            fill_rect(frame, SDL_Rect{box_x + far, row, CHECK_BOX_LINE, CHECK_BOX_SIDE}, white);
        }
        blit_text(frame, *images[static_cast<std::size_t>(n)], pixel_edge(W - widest - OBJECTIVES_TEXT_FROM_RIGHT),
                  row);
    }
}
