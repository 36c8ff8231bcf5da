// The flight-assist panel is drawn under the flight indicators panel and
// changes nothing else: not the flight, not a pixel outside its place.
#include <gtest/gtest.h>

#include "game/assist.h"
#include "game/frame.h"
#include "render/canvas.h"
#include "render_fixture.h"

namespace {

// The indicators panel ends 355 pixels down; the assist panel lies 10 below
// it, five 25-pixel lines on 30 pixels of margin.
constexpr int PANEL_TOP = 365;
constexpr int PANEL_BOTTOM = PANEL_TOP + 30 + 25 * ASSIST_LINES;

TEST(AssistPanel, ChangesNeitherTheFlightNorTheRestOfTheFrame) {
    auto plain = start_headless_game();
    auto assisted = start_headless_game();
    assisted->assist = true;
    // Thrust and flaps on the take-off run, then rotation.
    const HeldKeys stages[] = {held(true, true, false, false, false), held(true, false, false, false, false),
                               held(true, false, true, false, false)};
    const long frames[] = {250, 300, 100};
    for (std::size_t s = 0; s < 3; ++s) {
        for (long n = 0; n < frames[s]; ++n) {
            run_frame(*plain, 17, stages[s], {});
            run_frame(*assisted, 17, stages[s], {});
            const Plane& a = *plain->plane;
            const Plane& b = *assisted->plane;
            ASSERT_EQ(a.position, b.position);
            ASSERT_EQ(a.horizontal_speed, b.horizontal_speed);
            ASSERT_EQ(a.pitch, b.pitch);
            ASSERT_EQ(a.mass_fuel, b.mass_fuel);
        }
        const FrameCopy without = copy_frame(*plain);
        const FrameCopy with = copy_frame(*assisted);
        long differ_inside = 0;
        for (int y = 0; y < without.h; ++y)
            for (int x = 0; x < without.w; ++x) {
                const bool differ = !near(without.at(x, y), with.at(x, y), 0);
                if (y >= PANEL_TOP && y < PANEL_BOTTOM && x < without.w / 2)
                    differ_inside += differ;
                else
                    ASSERT_FALSE(differ) << "pixel " << x << "," << y << " after stage " << s;
            }
        EXPECT_GT(differ_inside, 5000);
    }
    // Rolling down the first runway: its first line tells how far its end is.
    const std::string first = assist_lines(*assisted->plane)[0].text;
    EXPECT_EQ(first.rfind("Runway 1: end in ", 0), 0u) << first;
    EXPECT_GT(text_shown_at(*assisted, assisted->fonts.panel, first, pixel_edge(0.01 * 960), PANEL_TOP + 15), 0.95);
}

}  // namespace
