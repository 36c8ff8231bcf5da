#include "hud/report_panel.h"

#include <algorithm>

#include "hud/aids_draw.h"
#include "hud/hud.h"
#include "hud/overlays.h"
#include "hud/panel_layout.h"
#include "render/alpha_runs.h"
#include "render/colors.h"

namespace {

constexpr double BELOW_CENTRE = 110;  // px from the window's middle down to the panel

}  // namespace

ReportPanel landing_report_panel(Hud& hud, const std::vector<std::string>& lines, double W, double H) {
    ReportPanel panel;
    if (lines.empty()) return panel;
    std::vector<std::string> rows;
    const int room = std::max(1, pixel_edge(W) - 2 * PANEL_MARGIN);
    for (const std::string& line : lines) wrap_text(hud.fonts.panel, line, room, rows);
    auto& texts = hud.report_text;
    if (texts.size() < rows.size()) texts = std::vector<TextLine>(rows.size());
    int widest = 0;
    for (std::size_t n = 0; n < rows.size(); ++n)
        widest = std::max(widest, render_line(texts[n], hud.fonts.panel_glyphs, hud.fonts.panel, rows[n]).w);
    const int count = static_cast<int>(rows.size());
    const int left = pixel_edge(W / 2 - widest / 2.0) - PANEL_MARGIN;
    const int height = count * PANEL_LINE_PITCH + 2 * PANEL_MARGIN;
    // Under the end texts, raised as far as a short window needs.
    const int top = std::max(0, std::min(pixel_edge(H / 2 + BELOW_CENTRE), pixel_edge(H) - height));
    panel.box = SDL_Rect{left, top, widest + 2 * PANEL_MARGIN, height};
    panel.rows = rows.size();
    return panel;
}

void draw_landing_report(Canvas& canvas, Hud& hud, const ReportPanel& panel) {
    if (panel.rows == 0 || !canvas.ready()) return;
    // The assist's dark backdrop: the report stays readable over clouds and
    // over the instruments' panel in a small window.
    fill_assist_backdrop(canvas, panel.box);
    for (std::size_t n = 0; n < panel.rows && n < hud.report_text.size(); ++n) {
        const TextLine& line = hud.report_text[n];
        draw_alpha_runs(canvas, line.image, line.runs, panel.box.x + PANEL_MARGIN,
                        panel.box.y + PANEL_MARGIN + PANEL_LINE_PITCH * static_cast<int>(n));
    }
}
