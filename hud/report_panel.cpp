/*
 * Draws a list of text lines on a grey panel centred across the window, sized to the widest line
 * and the line count.
 */
#include "hud/report_panel.h"

#include <algorithm>

#include "hud/hud.h"
#include "hud/panel_layout.h"
#include "render/alpha_runs.h"
#include "render/colors.h"

namespace {

constexpr double BELOW_CENTRE = 110;  // px from the window's middle down to the panel

}  // namespace

void draw_landing_report(Canvas& canvas, Hud& hud, const std::vector<std::string>& lines, double W, double H) {
    if (lines.empty() || !canvas.ready()) return;
    auto& texts = hud.report_text;
    // A TextLine can be neither copied nor moved, so the list grows by being replaced, which drops
    // the images kept so far. It does not shrink; entries past the line count are ignored.
    if (texts.size() < lines.size()) texts = std::vector<TextLine>(lines.size());
    int widest = 0;
    for (std::size_t n = 0; n < lines.size(); ++n)
        widest = std::max(widest, render_line(texts[n], hud.fonts.panel_glyphs, hud.fonts.panel, lines[n]).w);
    const int count = static_cast<int>(lines.size());
    const int left = pixel_edge(W / 2 - widest / 2.0) - PANEL_MARGIN;
    const int height = count * PANEL_LINE_PITCH + 2 * PANEL_MARGIN;
    // Under the end texts, raised as far as a short window needs.
    const int top = std::max(0, std::min(pixel_edge(H / 2 + BELOW_CENTRE), pixel_edge(H) - height));
    // Four lines make a panel 4 * 25 + 30 = 130 px high: it starts at 410 in a window 600 high,
    // but at 270 in one 400 high.
    fill_translucent(canvas, SDL_Rect{left, top, widest + 2 * PANEL_MARGIN, height}, grey);
    for (int n = 0; n < count; ++n) {
        const TextLine& line = texts[static_cast<std::size_t>(n)];
        draw_alpha_runs(canvas, line.image, line.runs, left + PANEL_MARGIN, top + PANEL_MARGIN + PANEL_LINE_PITCH * n);
    }
}
