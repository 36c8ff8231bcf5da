// The pause line never covers the aircraft, the ghost or the panels: the
// pixels the aircraft and the ghost change are measured against the same
// frame drawn with both hidden, at several window sizes and moments of a
// flight; where the middle of the window is free the line stays there. The
// help over a frame hides what is under it; the muted marker covers nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/pause.h"
#include "app/playback.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "hud/overlays.h"
#include "hud/panels.h"
#include "render/aircraft.h"
#include "render_fixture.h"
#include "sound/sound_link.h"

namespace {

const std::string FIRST_FLIGHT = std::string(FLIGHTSIM_SOURCE_DIR) + "/examples/first-flight.flight";
const std::string CIRCUIT = std::string(FLIGHTSIM_SOURCE_DIR) + "/examples/challenge-circuit.flight";

// A game of w x h flown through `frames` frames of the script, the last one drawn.
std::unique_ptr<Game> fly_to(const FlightScript& script, long frames, int w, int h, const FlightScript* ghost,
                             bool hidden) {
    auto game = start_headless_game(w, h, *script.seed, 1);
    if (ghost) game->ghost = ghost_flight(*ghost);
    std::unique_ptr<HiddenAircraft> hide;
    if (hidden) hide = std::make_unique<HiddenAircraft>(*game);  // the ghost's copies are made of the hidden pictures
    long flown = 0;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames && flown < frames; ++n, ++flown) {
            game->drawing = flown + 1 == frames;
            run_frame(*game, run.dt_ms, run.keys, {});
        }
    return game;
}

// The first frame of the script in which the sprite's middle has risen to
// the window's middle: where a line in the middle would cover its nose.
long sprite_at_the_middle(const FlightScript& script, int w, int h) {
    auto game = start_headless_game(w, h, *script.seed, 1);
    game->drawing = false;
    long flown = 0;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames; ++n) {
            run_frame(*game, run.dt_ms, run.keys, {});
            ++flown;
            if (game->flight.plane->y + game->flight.view.plane_size.h / 2 <= h / 2.0) return flown;
        }
    return flown;
}

struct WindowSize {
    int w, h;
};

TEST(PauseLine, CoversNeitherTheAircraftNorTheGhostNorThePanels) {
    const FlightScript flight = read_flight_script(FIRST_FLIGHT);
    const FlightScript other = read_flight_script(CIRCUIT);
    struct Case {
        int w, h;
        long frame;
        const FlightScript* ghost;
    };
    // Parked (the ghost of the same flight on the aircraft), rolling, lifting
    // off with the nose up, climbing, and high up with the sprite at a third
    // of the window (the other flight's ghost elsewhere).
    const Case cases[] = {
        {640, 480, 5, &flight},
        {640, 480, 1400, &other},
        {640, 480, sprite_at_the_middle(flight, 640, 480), nullptr},
        {640, 480, sprite_at_the_middle(flight, 640, 480), &flight},
        {640, 480, 2600, &other},
        {960, 720, 5, &flight},
        {960, 720, sprite_at_the_middle(flight, 960, 720), &other},
        {960, 720, 4000, nullptr},
        {1920, 1080, 5, &flight},
        {1920, 1080, sprite_at_the_middle(flight, 1920, 1080), &flight},
        {1920, 1080, 4000, &other},
        {800, 480, 1700, &flight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", frame " + std::to_string(c.frame) +
                     (c.ghost ? ", with a ghost" : ""));
        auto game = fly_to(flight, c.frame, c.w, c.h, c.ghost, false);
        const FrameCopy bare = copy_frame(*fly_to(flight, c.frame, c.w, c.h, c.ghost, true));
        const FrameCopy drawn = copy_frame(*game);
        long covered = 0;
        for (std::size_t i = 0; i < bare.pixels.size(); ++i) covered += !near(drawn.pixels[i], bare.pixels[i], 0);
        ASSERT_GT(covered, 1000) << "the aircraft is in the frame";

        const SDL_Rect box = draw_paused_line(game->canvas, game->hud, c.w, c.h, "P", paused_keep_clear(*game));
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, c.w);
        EXPECT_LE(box.y + box.h, c.h);
        long under = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) under += !near(drawn.at(x, y), bare.at(x, y), 0);
        EXPECT_EQ(under, 0) << "pixels of the aircraft or the ghost under the pause line";
        const SDL_Rect indicators = flight_indicators(game->hud, *game->flight.plane, c.w).background;
        const SDL_Rect objectives = objectives_box(game->hud, game->flight.objectives, c.w, false);
        EXPECT_FALSE(SDL_HasIntersection(&box, &indicators));
        EXPECT_FALSE(SDL_HasIntersection(&box, &objectives));
        EXPECT_GT(text_shown_at(*game, game->hud.fonts.panel, PAUSED_LINE, box.x + 12, box.y + 12), 0.9);
    }
}

// Parked in a large window nothing is in the middle: the line stands there.
TEST(PauseLine, StaysInTheMiddleWhereThatIsFree) {
    const FlightScript flight = read_flight_script(FIRST_FLIGHT);
    auto game = fly_to(flight, 5, 1920, 1080, nullptr, false);
    const SDL_Rect box = draw_paused_line(game->canvas, game->hud, 1920, 1080, "P", paused_keep_clear(*game));
    EXPECT_LE(std::abs(2 * box.x + box.w - 1920), 1);
    EXPECT_LE(std::abs(2 * box.y + box.h - 1080), 1);
}

// The help stands on an opaque dark panel, wholly inside the window from
// 640x480 up: drawn over white (a cloud, the assist panel's text) and over
// black, the panel is the same, and white text on it stands out at least
// 4.5:1 (WCAG's relative luminance).
TEST(Help, OpaqueEnoughToReadOverAnything) {
    const auto luminance = [](Rgb c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    for (const WindowSize size : {WindowSize{640, 480}, WindowSize{960, 720}, WindowSize{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.w));
        std::vector<FrameCopy> shown;
        SDL_Rect box{};
        for (const Uint8 under : {Uint8{255}, Uint8{0}}) {
            auto game = start_headless_game(size.w, size.h);
            SDL_FillRect(game->canvas.frame, nullptr, SDL_MapRGB(game->canvas.frame->format, under, under, under));
            box = draw_help(game->canvas, game->hud, size.w, size.h, default_bindings(), find_challenge("glide"));
            shown.push_back(copy_frame(*game));
        }
        ASSERT_GT(box.w, 0);
        // All of it in the window, down to the challenge's goal and "F1: back to the game".
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.x + box.w, size.w);
        EXPECT_LE(box.y + box.h, size.h);
        long text = 0;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) {
                ASSERT_TRUE(near(shown[0].at(x, y), shown[1].at(x, y), 0)) << x << "," << y;
                text += near(shown[0].at(x, y), WHITE, 0);
            }
        EXPECT_GT(text, 1000);
        const Rgb backdrop = shown[0].at(box.x + 1, box.y + 1);
        EXPECT_GE(1.05 / (luminance(backdrop) + 0.05), 4.5);
    }
}

// Muted, a frame shows the marker in the top right corner, right of the
// objectives (and their backdrop with the assist), clear of the aircraft,
// the instruments and the assist panel; heard, the frame is as without sound.
TEST(MutedMarker, ShowsOnlyWhenMutedAndCoversNothing) {
    const FlightScript flight = read_flight_script(FIRST_FLIGHT);
    for (const WindowSize size : {WindowSize{640, 480}, WindowSize{960, 720}, WindowSize{1920, 1080}})
        for (const bool assist : {false, true}) {
            SCOPED_TRACE(std::to_string(size.w) + (assist ? ", assist" : ""));
            auto quiet = fly_to(flight, 1699, size.w, size.h, nullptr, false);
            SoundLink heard;
            auto sounding = fly_to(flight, 1699, size.w, size.h, nullptr, false);
            sounding->sound = &heard;
            quiet->assist = sounding->assist = assist;
            SoundLink muted_link;
            muted_link.muted = true;
            auto muted = fly_to(flight, 1699, size.w, size.h, nullptr, false);
            muted->sound = &muted_link;
            muted->assist = assist;
            // Frame 1700 of each, drawn.
            for (Game* g : {quiet.get(), sounding.get(), muted.get()}) {
                g->drawing = true;
                run_frame(*g, 17, {}, {});
            }
            EXPECT_FALSE(sound_muted(*sounding));
            EXPECT_TRUE(sound_muted(*muted));
            const FrameCopy heard_frame = copy_frame(*sounding);
            const FrameCopy muted_frame = copy_frame(*muted);
            EXPECT_EQ(copy_frame(*quiet).pixels.size(), heard_frame.pixels.size());
            const FrameCopy quiet_frame = copy_frame(*quiet);
            long differ = 0;
            for (std::size_t i = 0; i < quiet_frame.pixels.size(); ++i)
                differ += !near(quiet_frame.pixels[i], heard_frame.pixels[i], 0);
            EXPECT_EQ(differ, 0) << "a heard flight draws as one without sound";
            SDL_Rect changed{size.w, size.h, 0, 0};
            int right = 0, bottom = 0;
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x)
                    if (!near(heard_frame.at(x, y), muted_frame.at(x, y), 0)) {
                        changed.x = std::min(changed.x, x);
                        changed.y = std::min(changed.y, y);
                        right = std::max(right, x + 1);
                        bottom = std::max(bottom, y + 1);
                    }
            changed.w = right - changed.x;
            changed.h = bottom - changed.y;
            // Small, and all of it in the corner right of the objectives.
            EXPECT_GT(changed.w, 20);
            EXPECT_LE(changed.w, 40);
            EXPECT_LE(changed.h, 40);
            const Game& g = *muted;
            const SDL_Rect objectives = objectives_box(muted->hud, g.flight.objectives, size.w, assist);
            const SDL_Rect indicators = flight_indicators(muted->hud, *g.flight.plane, size.w).background;
            const SDL_Rect aircraft = aircraft_box(g.flight.view, *g.flight.plane, g.plane_pictures);
            for (const SDL_Rect& other : {objectives, indicators, aircraft, g.hud.overlay_text.assist_box})
                EXPECT_FALSE(SDL_HasIntersection(&changed, &other));
            EXPECT_LE(changed.x + changed.w, size.w);
            // White marks on a dark square: readable over the sky or a cloud.
            long white = 0;
            for (int y = changed.y; y < bottom; ++y)
                for (int x = changed.x; x < right; ++x) white += near(muted_frame.at(x, y), WHITE, 0);
            EXPECT_GT(white, 60);
        }
}

}  // namespace
