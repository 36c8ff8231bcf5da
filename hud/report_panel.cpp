#include "hud/report_panel.h"

#include <algorithm>

#include "game/challenges.h"
#include "game/game_state.h"
#include "render/alpha_runs.h"
#include "render/colors.h"

namespace {

constexpr int LINE_SPACING = 25;  // px, as the instruments' panel
constexpr int MARGIN = 15;        // px around the lines
constexpr double BELOW_CENTRE = 110;  // px from the window's middle down to the panel

}  // namespace

void prepare_landing_report(Game& game, GameEnd end) {
    const LandingReport report = landing_report(game.landing, *game.plane, end);
    std::vector<std::string> lines = landing_report_lines(report);
    lines.insert(lines.begin(), std::string("Landing report: ") + game.challenge->name);
    if (report.score > 0 && game.placement) {
        const std::string place = game.placement(report.score);
        if (!place.empty()) lines.push_back(place);
    }
    game.report_lines = std::move(lines);
    game.report_score = report.score;
}

void draw_landing_report(Game& game) {
    if (game.report_lines.empty() || !game.canvas.ready()) return;
    auto& texts = game.report_text;
    if (texts.size() < game.report_lines.size()) texts = std::vector<TextLine>(game.report_lines.size());
    int widest = 0;
    for (std::size_t n = 0; n < game.report_lines.size(); ++n)
        widest = std::max(widest, render_line(texts[n], game.fonts.panel_glyphs, game.fonts.panel,
                                              game.report_lines[n]).w);
    const int count = static_cast<int>(game.report_lines.size());
    const int left = pixel_edge(game.W / 2 - widest / 2.0) - MARGIN;
    const int height = count * LINE_SPACING + 2 * MARGIN;
    // Under the end texts, raised as far as a short window needs.
    const int top = std::max(0, std::min(pixel_edge(game.H / 2 + BELOW_CENTRE), pixel_edge(game.H) - height));
    fill_translucent(game.canvas, SDL_Rect{left, top, widest + 2 * MARGIN, height}, grey);
    for (int n = 0; n < count; ++n) {
        const TextLine& line = texts[static_cast<std::size_t>(n)];
        draw_alpha_runs(game.canvas, line.image, line.runs, left + MARGIN, top + MARGIN + LINE_SPACING * n);
    }
}
