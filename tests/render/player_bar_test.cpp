// The recordings' player's bar: where it goes, that it keeps its size and
// its contrast whatever it says, and where a click on its timeline lands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hud/player_bar.h"
#include "render_fixture.h"

namespace {

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(Rgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PlayerBar, AtTheBottomOrAboveTheAircraftClearOfThePanels) {
    const auto game = start_headless_game(960, 720);
    const int h = player_bar_height(game->hud);
    struct Case {
        Band aircraft;
        int panels_end;
        int top;
    };
    for (const Case& c : {Case{{200, 400}, 260, 720 - h},  // the aircraft high up: the bottom
                          Case{{600, 720}, 260, 600 - h},  // down there: right above it
                          Case{{300, 700}, 260, 720 - h},  // no room under the panels: the bottom
                          Case{{720 - h, 720}, 260, 720 - 2 * h}}) {
        const SDL_Rect box = player_bar_box(game->hud, 960, 720, c.aircraft, c.panels_end);
        EXPECT_EQ(box.y, c.top) << c.aircraft.first;
        EXPECT_EQ(box.h, h);
        EXPECT_EQ(box.w, 960);
    }
}

TEST(PlayerBar, KeepsItsSizeAndContrastWhateverItSays) {
    for (const auto& [w, hgt] : std::vector<std::pair<int, int>>{{640, 480}, {960, 720}, {1920, 1080}}) {
        const auto game = start_headless_game(w, hgt);
        fly(*game, 1);
        PlayerBar bar;
        const std::vector<FlightEvent> events{{100, 1700, EventKind::takeoff, 0}, {200, 3400, EventKind::end, 0}};
        const SDL_Rect box = player_bar_box(game->hud, w, hgt, Band{0, 0}, 0);
        for (const PlayerBarView& view :
             {PlayerBarView{0, 3400, true, -3, &events, 255}, PlayerBarView{3399, 3400, false, 4, &events, 255},
              PlayerBarView{4000000, 4000000, false, 0, &events, 255}}) {
            draw_player_bar(game->canvas, game->hud, bar, box, view);
            EXPECT_EQ(bar.box.h, box.h);
            // The strip's colour at its corner, and white text on it.
            const Rgb strip = pixel_at(*game, box.x + 1, box.y + box.h - 1);
            EXPECT_GE(contrast(strip, WHITE), 15) << w;
            // The playhead stands where the time is, on the timeline.
            const double at = static_cast<double>(view.shown_ms) / static_cast<double>(view.total_ms);
            const int x = bar.track.x + static_cast<int>(at * (bar.track.w - 1));
            EXPECT_TRUE(near(pixel_at(*game, x, bar.track.y + bar.track.h / 2), WHITE)) << w << " " << x;
        }
        // A click at either end of the timeline, and off it.
        const int y = bar.track.y + bar.track.h / 2;
        EXPECT_EQ(player_bar_fraction(bar, bar.track.x, y), 0);
        EXPECT_EQ(player_bar_fraction(bar, bar.track.x + bar.track.w - 1, y), 1);
        EXPECT_NEAR(player_bar_fraction(bar, bar.track.x + (bar.track.w - 1) / 2, y), 0.5, 1.0 / bar.track.w);
        EXPECT_LT(player_bar_fraction(bar, bar.track.x, box.y - 40), 0);
    }
}

TEST(PlayerBar, TheFlightsTime) {
    const std::vector<std::pair<std::int64_t, std::string>> times{
        {0, "0:00.0"}, {1234, "0:01.2"}, {83456, "1:23.4"}, {3723400, "1:02:03.4"}, {-5, "0:00.0"}};
    for (const auto& [ms, text] : times) EXPECT_EQ(played_time(ms), text) << ms;
}

}  // namespace
