// The two panels as they appear in the frame: the translucent indicators
// panel at the top left, sized by its widest line and the window width, and
// the objectives panel kept at the right edge when the window changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "frame/frame.h"
#include "frame/game_state.h"
#include "hud/panels.h"
#include "render_fixture.h"

namespace {

constexpr Rgb GREY{92, 94, 93};
constexpr int PANEL_HEIGHT = 355;  // 30 + 25 per line for 13 lines
constexpr int BELOW_TEXT = 350;    // a row of the panel under its last line

void resize(Game& game, int w, int h) { run_frame(game, 17, {}, {{WindowEvent::Kind::resize, w, h}}); }

// The widest lines at rest at the start, and far along and high up.
constexpr const char* WIDEST_AT_START = "Spoilers: Retracted";
constexpr const char* WIDEST_FAR_ALONG = "Position: 1234567.0 m";

// Best match of a line of text within a pixel of (x, y) horizontally.
double shown_near(const Game& game, const std::string& text, double x, int y) {
    double best = 0;
    const int at = static_cast<int>(std::lround(x));
    for (int d = -1; d <= 1; ++d) best = std::max(best, text_shown_at(game, game.hud.fonts.panel, text, at + d, y));
    return best;
}

}  // namespace

// Each case is drawn in a window tall enough that the panel lies over open sky.
struct PanelCase {
    const char* name;
    int w;
    std::function<void(Game&)> prepare;
    const char* widest_line;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class IndicatorsPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(IndicatorsPanel, TranslucentGreyAsWideAsTheWidestLinePlusTwoHundredthsOfTheWidth) {
    auto game = start_headless_game(960, 1600);
    if (GetParam().w != 960) resize(*game, GetParam().w, 1600);
    GetParam().prepare(*game);
    fly(*game, 1);
    ASSERT_TRUE(game->run);

    const Rgb panel = blend(GREY, SKY, 150);
    EXPECT_TRUE(near(pixel_at(*game, 2, BELOW_TEXT), panel, 2));
    EXPECT_TRUE(near(pixel_at(*game, 2, PANEL_HEIGHT - 1), panel, 2));
    EXPECT_TRUE(near(pixel_at(*game, 2, PANEL_HEIGHT), SKY, 0)) << "panel taller than 355 pixels";

    // The right edge: the first column of open sky along a row under the text.
    int edge = 0;
    while (edge < game->canvas.frame->w && !near(pixel_at(*game, edge, BELOW_TEXT), SKY, 0)) {
        EXPECT_TRUE(near(pixel_at(*game, edge, BELOW_TEXT), panel, 2)) << "column " << edge;
        ++edge;
    }
    EXPECT_NEAR(edge, 0.02 * game->flight.W + text_width(game->hud.fonts.panel, GetParam().widest_line), 1);

    // The lines start 0.01 W from the left edge, 25 pixels apart.
    EXPECT_GT(shown_near(*game, "Thrust: 0 %", 0.01 * game->flight.W, 15), 0.98);
    EXPECT_GT(shown_near(*game, "brakes: off", 0.01 * game->flight.W, 15 + 25 * 12), 0.98);
}

INSTANTIATE_TEST_SUITE_P(Frames, IndicatorsPanel,
                         ::testing::Values(PanelCase{"at_start", 960, [](Game&) {}, WIDEST_AT_START},
                                           PanelCase{"wider_window", 1400, [](Game&) {}, WIDEST_AT_START},
                                           // Far along and high up the position line is the widest.
                                           PanelCase{"long_position_line", 960,
                                                     [](Game& g) {
                                                         g.flight.plane->position = 1234567;
                                                         g.flight.plane->altitude = 3000;
                                                     },
                                                     WIDEST_FAR_ALONG}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(IndicatorsPanel, WidensWithItsWidestLine) {
    auto game = start_headless_game(960, 1600);
    fly(*game, 1);
    auto edge_now = [&] {
        int edge = 0;
        while (!near(pixel_at(*game, edge, BELOW_TEXT), SKY, 0)) ++edge;
        return edge;
    };
    const int before = edge_now();
    game->flight.plane->position = 1234567;
    game->flight.plane->altitude = 3000;
    fly(*game, 1);
    const int grown =
        text_width(game->hud.fonts.panel, WIDEST_FAR_ALONG) - text_width(game->hud.fonts.panel, WIDEST_AT_START);
    ASSERT_GT(grown, 10);
    EXPECT_NEAR(edge_now() - before, grown, 1);
}

TEST(ObjectivesPanel, FollowsTheWindowWidthAfterEachResize) {
    auto game = start_headless_game(960, 720);
    fly(*game, 1);
    for (auto [w, h] : {std::pair{960, 720}, {800, 600}, {1280, 900}, {640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (w != 960) resize(*game, w, h);
        ASSERT_EQ(game->canvas.frame->w, w);
        ASSERT_EQ(game->canvas.frame->h, h);

        const auto& texts = game->flight.objectives.objectives;
        int widest = 0;
        for (const std::string& t : texts) widest = std::max(widest, text_width(game->hud.fonts.panel, t));
        EXPECT_GT(shown_near(*game, "Objectives:", w - widest - 100, 15), 0.98);
        for (int n = 0; n < 3; ++n) {
            const int row = 45 + 20 * n;
            EXPECT_GT(shown_near(*game, texts[static_cast<std::size_t>(n)], w - widest - 50, row), 0.98) << n;
            // An unticked box: a white outline two pixels wide, 15 x 15.
            const int box = w - widest - 80;
            int white_ring = 0;
            for (int y = row; y < row + 15; ++y)
                for (int x = box; x < box + 15; ++x) {
                    const bool ring = x < box + 2 || x >= box + 13 || y < row + 2 || y >= row + 13;
                    if (ring && near(pixel_at(*game, x, y), WHITE)) ++white_ring;
                }
            EXPECT_EQ(white_ring, 15 * 15 - 11 * 11) << "box " << n;
        }
        // The indicators panel's left margin follows the width as well.
        EXPECT_GT(shown_near(*game, "Thrust: 0 %", 0.01 * w, 15), 0.98);
    }
}
