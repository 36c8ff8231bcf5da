// The end screen's lines, measured by the boxes of the texts it drew: the
// message, the title and the block under it (a challenge's landing report,
// or the assist's cause) never overlap, and stay inside the window, at any
// window size from 640x480; without a block the message and the title stand
// where the plain game has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/playback.h"
#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "hud/end_screen.h"
#include "hud/panel_layout.h"
#include "render_fixture.h"
#include "world/objectives.h"

namespace {

std::string name(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// The reports of a landing that placed, of one flown through a microburst,
// and of a crash (whose cause is wider than a small window).
const std::vector<std::string> PLACED = {
    "Landing report: approach",
    "Touchdown: sinking 2.02 m/s (398 ft/min)",
    "Pitch: 5.08°, 2.42° to the tail strike",
    "Touchdown point: 805 m past the runway's start, at 112.0 m/s",
    "Stopped in 724 m, 1970 m of runway left",
    "Score: 97 of 100, A, excellent",
    "Hint: flare earlier: sinking 5.1 m/s at 10 m",
    "Hint: touch down earlier: 805 m past the start",
    "Placed 1st of 10",
};
const std::vector<std::string> SHEAR = {
    "Landing report: windshear",
    "Wind shear: flown through",
    "Touchdown: sinking 1.72 m/s (338 ft/min)",
    "Pitch: 5.48°, 2.02° to the tail strike",
    "Touchdown point: 1019 m past the runway's start, at 110.7 m/s",
    "Stopped in 709 m, 1771 m of runway left",
    "Score: 90 of 100, A, excellent",
    "Hint: touch down earlier: 1019 m past the start",
    "Hint: flare less",
    "Placed 10th of 10",
};
const std::vector<std::string> CRASH = {
    "Landing report: short-final",
    "Touchdown: sinking 40.44 m/s (7961 ft/min)",
    "Pitch: -15.48°, 22.98° to the tail strike",
    "Touchdown point: -2040 m past the runway's start, at 127.5 m/s",
    "Stopped: not on the runway",
    "Cause: hard landing: sinking at 40.44 m/s on touchdown, the limit at this mass is 6.20 m/s (34.24 m/s too fast)",
    "Score: 0 of 100, F, failed",
    "Hint: flare earlier: sinking 38.9 m/s at 10 m",
    "Hint: touch down later: -2040 m past the start",
};
const std::vector<std::string> NONE;

struct Screen {
    const char* what;
    const char* title;
    const char* message;
    const std::vector<std::string>* report;
    bool assist;
    std::string cause;  // with the assist and no report
    bool can_retry;
};

const Screen SCREENS[] = {
    {"crash", GAME_OVER_TITLE, CRASH_MESSAGE, &NONE, false, "", false},
    {"crash, assist", GAME_OVER_TITLE, CRASH_MESSAGE, &NONE, true,
     "hard landing: sinking at 7.40 m/s on touchdown, the limit at this mass is 6.25 m/s (1.15 m/s too fast)\n"
     "tail strike: the pitch 8.10 degrees on the ground, the limit is 7.50 degrees (0.60 degrees past it)",
     true},
    {"crash, report", GAME_OVER_TITLE, CRASH_MESSAGE, &CRASH, false, "", false},
    {"crash, report, assist", GAME_OVER_TITLE, CRASH_MESSAGE, &CRASH, true, "", true},
    {"off the runway", GAME_OVER_TITLE, OUTSIDE_RUNWAY_MESSAGE, &NONE, false, "", false},
    {"off the runway, assist", GAME_OVER_TITLE, OUTSIDE_RUNWAY_MESSAGE, &NONE, true,
     "outside the runways: on the ground at 3612.4 m, 112.4 m past the end of airport 1's runway", true},
    {"success", SUCCESS_TITLE, SUCCESS_MESSAGE, &NONE, false, "", false},
    {"success, assist", SUCCESS_TITLE, SUCCESS_MESSAGE, &NONE, true, "", true},
    {"success, report", SUCCESS_TITLE, SUCCESS_MESSAGE, &PLACED, false, "", false},
    {"success, report, assist", SUCCESS_TITLE, SUCCESS_MESSAGE, &PLACED, true, "", true},
    {"success, shear report, assist", SUCCESS_TITLE, SUCCESS_MESSAGE, &SHEAR, true, "", true},
};

struct WindowSize {
    int w, h;
};
const WindowSize SIZES[] = {{640, 480}, {800, 600}, {960, 720}, {1024, 768}, {1280, 960}, {1920, 1080}, {1600, 480}};

TEST(EndScreen, ItsLinesNeverOverlapAndStayInTheWindow) {
    for (const WindowSize size : SIZES) {
        auto game = start_headless_game(size.w, size.h);
        for (const Screen& screen : SCREENS) {
            SCOPED_TRACE(std::string(screen.what) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            EndScreenText text;
            text.title = screen.title;
            text.message = screen.message;
            text.report = screen.report;
            text.show_cause = screen.assist;
            text.cause = screen.cause;
            text.can_retry = screen.can_retry;
            EndTexts texts;
            draw_end_screen(game->canvas, game->hud, texts, size.w, size.h, text);

            const bool block =
                !screen.report->empty() || (screen.assist && (!screen.cause.empty() || screen.can_retry));
            EXPECT_EQ(texts.under_box.h > 0, block) << name(texts.under_box);
            std::vector<SDL_Rect> boxes = {texts.message_box, texts.title_box};
            if (block) boxes.push_back(texts.under_box);
            // (The plain game's message "The aircraft landed outside of a
            // runway" is wider than 640 px: only the block is held to the
            // window's width.)
            if (block) {
                EXPECT_GE(texts.under_box.x, 0) << name(texts.under_box);
                EXPECT_LE(texts.under_box.x + texts.under_box.w, size.w) << name(texts.under_box);
            }
            for (std::size_t a = 0; a < boxes.size(); ++a) {
                EXPECT_GE(boxes[a].y, 0) << name(boxes[a]);
                EXPECT_LE(boxes[a].y + boxes[a].h, size.h) << name(boxes[a]);
                for (std::size_t b = a + 1; b < boxes.size(); ++b)
                    EXPECT_FALSE(overlap(boxes[a], boxes[b])) << name(boxes[a]) << " and " << name(boxes[b]);
            }
            // The boxes are where the texts were drawn.
            EXPECT_GT(text_shown_at(*game, game->hud.fonts.title, screen.title, texts.title_box.x, texts.title_box.y),
                      0.9);
            if (texts.message_box.w <= size.w) {
                EXPECT_GT(text_shown_at(*game, game->hud.fonts.message, screen.message, texts.message_box.x,
                                        texts.message_box.y),
                          0.9);
            }
            if (!block) {
                // The plain game's places: the title's top at the window's
                // middle, the message's 50 px above it, both centred.
                EXPECT_EQ(texts.title_box.y, size.h / 2);
                EXPECT_EQ(texts.message_box.y, size.h / 2 - 50);
                EXPECT_LE(std::abs(2 * texts.title_box.x + texts.title_box.w - size.w), 1);
                EXPECT_LE(std::abs(2 * texts.message_box.x + texts.message_box.w - size.w), 1);
            }
        }
    }
}

// A report that fits under the title leaves the title and the message where
// the plain game has them; the report stands 110 px under the middle.
TEST(EndScreen, AReportWithRoomLeavesTheTitleInItsPlace) {
    auto game = start_headless_game(960, 720);
    EndScreenText text;
    text.title = SUCCESS_TITLE;
    text.message = SUCCESS_MESSAGE;
    const std::vector<std::string> short_report(PLACED.begin(), PLACED.begin() + 6);
    text.report = &short_report;
    EndTexts texts;
    draw_end_screen(game->canvas, game->hud, texts, 960, 720, text);
    EXPECT_EQ(texts.title_box.y, 360);
    EXPECT_EQ(texts.message_box.y, 310);
    EXPECT_EQ(texts.under_box.y, 470);
    EXPECT_EQ(texts.under_box.h, 6 * 25 + 2 * 15);
}

// How to go on is the report's last line when there is a report: no box of
// its own over the report's title.
TEST(EndScreen, FlyAgainIsTheReportsLastLine) {
    auto game = start_headless_game(960, 720);
    EndScreenText text;
    text.title = SUCCESS_TITLE;
    text.message = SUCCESS_MESSAGE;
    text.report = &PLACED;
    text.show_cause = true;
    text.can_retry = true;
    EndTexts texts;
    draw_end_screen(game->canvas, game->hud, texts, 960, 720, text);
    const int rows = static_cast<int>(PLACED.size()) + 1;
    EXPECT_EQ(texts.under_box.h, rows * 25 + 2 * 15);
    const int last_row = texts.under_box.y + 15 + 25 * (rows - 1);
    EXPECT_GT(text_shown_at(*game, game->hud.fonts.panel, "R: fly again; a mouse button ends the game",
                            texts.under_box.x + 15, last_row),
              0.9);
    EXPECT_GT(text_shown_at(*game, game->hud.fonts.panel, PLACED[0], texts.under_box.x + 15, texts.under_box.y + 15),
              0.9);
}

// A challenge's success screen ticks its one objective, as the free
// flight's ticks all three: the box under the end texts is filled white.
TEST(EndScreen, AChallengesSuccessTicksItsObjective) {
    const FlightScript script = read_flight_script(FLIGHTSIM_SOURCE_DIR "/examples/challenge-short-final.flight");
    auto game = start_headless_game(960, 720, *script.seed, 1);
    start_challenge(game->flight, *find_challenge(*script.start));
    game->drawing = false;
    FrameResult result = FrameResult::running;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames && result == FrameResult::running; ++n) {
            game->drawing = true;  // every frame, so the last one has its end screen
            result = run_frame(*game, run.dt_ms, run.keys, {});
        }
    ASSERT_EQ(game->flight.end, GameEnd::success);
    ASSERT_NE(game->canvas.end_screen, nullptr);
    const int widest = game->hud.panel_text.objectives[2].w;
    const int box_x = pixel_edge(960 - widest - OBJECTIVES_BOX_FROM_RIGHT);
    SDL_Surface* shown = game->canvas.end_screen;
    long white = 0;
    for (int y = OBJECTIVES_FIRST_ROW; y < OBJECTIVES_FIRST_ROW + CHECK_BOX_SIDE; ++y)
        for (int x = box_x; x < box_x + CHECK_BOX_SIDE; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r, &g, &b);
            white += r == 255 && g == 255 && b == 255;
        }
    EXPECT_EQ(white, CHECK_BOX_SIDE * CHECK_BOX_SIDE);
}

}  // namespace
