#include "hud/panels.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "flight/plane.h"
#include "game/game_state.h"
#include "script/number_format.h"
#include "render/alpha_runs.h"
#include "world/world.h"

namespace {

constexpr const char* DEGREES = "\u00b0";

void blit_text(Canvas& canvas, const TextLine& text, int x, int y) {
    draw_alpha_runs(canvas, text.image, text.runs, x, y);
}

}  // namespace

std::array<std::string, 13> flight_indicator_lines(const Plane& p) {
    const auto next = nearest_runway_distance(p.position);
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

FlightIndicators flight_indicators(Game& game) {
    const auto texts = flight_indicator_lines(*game.plane);
    FlightIndicators indicators{};
    int panel_width = 0;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        indicators.lines[n] =
            &render_line(game.panel_text.indicators[n], game.fonts.panel_glyphs, game.fonts.panel, texts[n]);
        panel_width = std::max(panel_width, indicators.lines[n]->w);
    }
    indicators.background = SDL_Rect{0, 0, pixel_edge(0.02 * game.W + panel_width), 30 + 25 * PANEL_LINES};
    return indicators;
}

void draw_indicator_lines(Game& game, const FlightIndicators& indicators) {
    const int left = pixel_edge(0.01 * game.W);
    for (std::size_t n = 0; n < indicators.lines.size(); ++n)
        blit_text(game.canvas, *indicators.lines[n], left, 15 + 25 * static_cast<int>(n));
}

void draw_flight_indicators(Game& game) {
    const FlightIndicators indicators = flight_indicators(game);
    fill_translucent(game.canvas, indicators.background, grey);
    draw_indicator_lines(game, indicators);
}

void objectives_panel(Game& game) {
    const Plane& plane = *game.plane;
    PanelText& text = game.panel_text;
    int widest = 0;
    std::array<const TextLine*, 3> images{};
    const int first = game.objectives.first_shown;
    if (game.drawing) {
        for (auto n = static_cast<std::size_t>(first); n < 3; ++n) {
            images[n] = &render_line(text.objectives[n], game.fonts.panel, game.objectives.objectives[n]);
            widest = std::max(widest, images[n]->w);
        }
        if (game.assist)
            fill_translucent(game.canvas,
                             SDL_Rect{pixel_edge(game.W - widest - 110), OBJECTIVES_TOP, widest + 110 - OBJECTIVES_RIGHT_MARGIN,
                                      OBJECTIVES_BOTTOM - OBJECTIVES_TOP},
                             grey);
        const TextLine& title = render_line(text.objectives_title, game.fonts.panel, "Objectives:");
        blit_text(game.canvas, title, pixel_edge(game.W - widest - 100), 15);
    }
    for (int n = first; n < 3; ++n) {
        const bool met = check_objective(game.objectives, n, plane);
        if (!game.drawing) continue;
        const int box_x = pixel_edge(game.W - widest - 80);
        const int row = 45 + 20 * (n - first);
        const SDL_Rect box{box_x, row, 15, 15};
        if (met) {
            fill_rect(game.canvas, box, white);
        } else {
            // An outline two pixels wide.
            fill_rect(game.canvas, SDL_Rect{box_x, row, 15, 2}, white);
            fill_rect(game.canvas, SDL_Rect{box_x, row + 13, 15, 2}, white);
            fill_rect(game.canvas, SDL_Rect{box_x, row, 2, 15}, white);
            fill_rect(game.canvas, SDL_Rect{box_x + 13, row, 2, 15}, white);
        }
        blit_text(game.canvas, *images[static_cast<std::size_t>(n)], pixel_edge(game.W - widest - 50), row);
    }
}
