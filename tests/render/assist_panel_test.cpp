// The flight assist and its landing aids change nothing but what they draw:
// not the flight, not a pixel outside their places; and the assist panel
// never covers the aircraft, at any window size, over a whole flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "frame/frame.h"
#include "hud/aids_draw.h"
#include "aids/assist.h"
#include "aids/landing_aids.h"
#include "hud/panel_layout.h"
#include "hud/panels.h"
#include "hud/vsd_draw.h"
#include "render/aircraft.h"
#include "render/canvas.h"
#include "render_fixture.h"
#include "script/flight_script.h"
#include "world/world.h"

namespace {

FlightScript first_flight() {
    std::ifstream in(FLIGHTSIM_SOURCE_DIR "/examples/first-flight.flight");
    return parse_script(in);
}

bool inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Flies the script's frames, drawing only those `draw` picks, and calls
// `check` after each drawn one; stops at the game's end.
template <class Draw, class Check>
void fly_script(std::vector<Game*> games, const FlightScript& script, Draw draw, Check check) {
    long frame = 0;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            ++frame;
            bool running = true;
            for (Game* game : games) {
                game->drawing = draw(frame);
                running = run_frame(*game, run.dt_ms, run.keys, {}) == FrameResult::running && running;
            }
            if (games[0]->drawing) check(frame);
            if (!running) return;
        }
}

TEST(AssistPanel, ChangesNeitherTheFlightNorAnyPixelButTheAids) {
    const FlightScript script = first_flight();
    auto plain = start_headless_game(960, 720, 1);
    auto assisted = start_headless_game(960, 720, 1);
    assisted->assist = true;
    plain->flight.objectives = make_objectives(*script.target);
    assisted->flight.objectives = make_objectives(*script.target);
    int lights_seen = 0;
    int markers_seen = 0;
    int checked = 0;
    // Every 500th frame, and every 20th on the last approach and the landing.
    const auto draw = [](long frame) { return frame % 1000 == 0 || (frame > 17300 && frame % 40 == 0); };
    fly_script({plain.get(), assisted.get()}, script, draw, [&](long frame) {
        const Plane& a = *plain->flight.plane;
        const Plane& b = *assisted->flight.plane;
        ASSERT_EQ(a.position, b.position);
        ASSERT_EQ(a.altitude, b.altitude);
        ASSERT_EQ(a.pitch, b.pitch);
        // Where the aids may draw.
        std::vector<SDL_Rect> aids = {assisted->hud.overlay_text.assist_box,
                                      SDL_Rect{480, OBJECTIVES_TOP, 480, OBJECTIVES_BOTTOM - OBJECTIVES_TOP},
                                      assisted->hud.overlay_text.vsd_box};
        for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport)
            aids.push_back(glide_lights_rect(assisted->flight.view, assisted->flight.H, airport));
        const auto marker = touchdown_marker_rect(assisted->flight.view, assisted->flight.H, b, assisted->approach);
        if (marker) aids.push_back(*marker);
        const FrameCopy without = copy_frame(*plain);
        const FrameCopy with = copy_frame(*assisted);
        long lights = 0;
        long marked = 0;
        for (int y = 0; y < without.h; ++y)
            for (int x = 0; x < without.w; ++x) {
                if (near(without.at(x, y), with.at(x, y), 0)) continue;
                bool allowed = false;
                for (const SDL_Rect& r : aids) allowed = allowed || inside(r, x, y);
                ASSERT_TRUE(allowed) << "pixel " << x << "," << y << " in frame " << frame;
                for (std::size_t n = 3; n < 3 + AIRPORTS.size(); ++n) lights += inside(aids[n], x, y);
                if (marker) marked += inside(*marker, x, y);
            }
        lights_seen += lights > 20;
        markers_seen += marked > 10;
        ++checked;
    });
    EXPECT_GT(checked, 40);
    EXPECT_GT(lights_seen, 3);   // at the start and on the last approach
    EXPECT_GT(markers_seen, 3);  // below 300 m on the way down
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The text panel and the vertical situation display: right of the aircraft's
// reach, under the objectives, inside the window, apart from each other, and
// with edges that stay where they are while the text changes.
TEST(AssistPanel, NeverCoversTheAircraftAtAnyWindowSize) {
    const FlightScript script = first_flight();
    for (const auto& [w, h] : {std::pair{640, 360}, std::pair{640, 480}, std::pair{960, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        auto game = start_headless_game(w, h, 1);
        game->assist = true;
        game->flight.objectives = make_objectives(*script.target);
        int drawn = 0;
        int displays = 0;
        std::vector<int> lefts, rights;
        fly_script(
            {game.get()}, script, [](long frame) { return frame % 100 == 0; },
            [&](long frame) {
                const SDL_Rect box = game->hud.overlay_text.assist_box;
                const SDL_Rect vsd = game->hud.overlay_text.vsd_box;
                if (game->flight.plane->crashed || !game->run) return;
                ASSERT_GT(box.w, 0) << "frame " << frame;
                drawn += 1;
                lefts.push_back(box.x);
                rights.push_back(box.x + box.w);
                // The turned aircraft stays within its reach about the pivot.
                const Pivot p = wheel_pivot(game->flight.view, *game->flight.plane);
                const double reach = aircraft_reach(game->flight.view, *game->flight.plane, game->plane_pictures);
                for (const SDL_Rect& r : {box, vsd}) {
                    if (r.w == 0) continue;
                    ASSERT_GT(r.x, p.x + reach) << "frame " << frame;
                    ASSERT_LE(r.x + r.w, w);
                    ASSERT_LE(r.y + r.h, h);
                    ASSERT_GE(r.y, OBJECTIVES_BOTTOM);
                }
                if (vsd.w == 0) return;
                displays += 1;
                ASSERT_FALSE(overlap(box, vsd)) << "frame " << frame;
                ASSERT_EQ(vsd.x, box.x);
            });
        EXPECT_GT(drawn, 150);
        // Where there is room for it, the display is in every frame.
        if (h >= 480) {
            EXPECT_EQ(displays, drawn);
        }
        ASSERT_FALSE(lefts.empty());
        EXPECT_EQ(*std::min_element(lefts.begin(), lefts.end()), *std::max_element(lefts.begin(), lefts.end()));
        EXPECT_EQ(*std::min_element(rights.begin(), rights.end()), *std::max_element(rights.begin(), rights.end()));
    }
}

// The assist's text colours against its backdrop laid over white, the
// lightest thing under it (a cloud): WCAG contrast at least 4.5:1.
TEST(AssistPanel, TextContrastOnTheBackdrop) {
    auto game = start_headless_game(64, 64, 1);
    SDL_FillRect(game->canvas.frame, nullptr, SDL_MapRGB(game->canvas.frame->format, 255, 255, 255));
    fill_assist_backdrop(game->canvas, SDL_Rect{0, 0, 8, 8});
    const Rgb backdrop = pixel_at(*game, 4, 4);
    const auto luminance = [](Rgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    for (const Color text : {white, ASSIST_AMBER, ASSIST_RED, VSD_GROUND, VSD_RUNWAY, VSD_GLIDE_PATH, VSD_PREDICTED, VSD_GHOST}) {
        const double ratio = (luminance({text.r, text.g, text.b}) + 0.05) / (luminance(backdrop) + 0.05);
        EXPECT_GE(ratio, 4.5) << int(text.r) << "," << int(text.g) << "," << int(text.b);
        std::printf("contrast of (%d, %d, %d) on (%d, %d, %d): %.2f:1\n", text.r, text.g, text.b, backdrop.r,
                    backdrop.g, backdrop.b, ratio);
    }
}

}  // namespace
