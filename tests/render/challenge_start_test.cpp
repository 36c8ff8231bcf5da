// A challenge's first frame is the frame of a flight flown there through the
// game's own frame loop: view, sprite height, rows, airports and panels.
#include <gtest/gtest.h>

#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "render_fixture.h"

namespace {

// Flies the game through run_frame along the challenge's straight path, the
// flight step's result put back on the path after each frame, and sets the
// challenge's state at its end, as a flight that got there would have it.
void fly_there(Game& game, const Challenge& challenge) {
    const FerryPath path = ferry_path(challenge);
    const double dt = FERRY_DT_MS / 1000.0;
    Plane& plane = *game.flight.plane;
    plane.y = aircraft_screen_y(game.flight.view, 0);
    double position = 0;
    double altitude = 0;
    game.drawing = false;  // only the last frame is looked at
    for (long n = 0; n < path.frames; ++n) {
        plane.horizontal_speed = path.step / dt;
        plane.vertical_speed = path.climb / dt;
        ASSERT_EQ(run_frame(game, FERRY_DT_MS, {}, {}), FrameResult::running);
        position += path.step;
        altitude += path.climb;
        plane.position = position;
        plane.altitude = altitude;
        plane.pitch = 0;
        plane.y = aircraft_screen_y(game.flight.view, altitude);
    }
    game.drawing = true;
    set_challenge_state(plane, challenge);
    plane.y = aircraft_screen_y(game.flight.view, plane.altitude);
    game.flight.objectives = challenge_objectives(challenge, game.flight.objectives.target_altitude);
    game.flight.frame = 0;
    game.flight.last_frame = 0;
}

TEST(ChallengeStart, FirstFrameIsThatOfAFlightFlownThere) {
    for (const char* name : {"short-final", "glide"}) {
        SCOPED_TRACE(name);
        const Challenge& challenge = *find_challenge(name);
        auto started = start_headless_game(960, 720, 1, 1);
        start_challenge(started->flight, challenge);
        auto flown = start_headless_game(960, 720, 1, 1);
        fly_there(*flown, challenge);
        if (HasFatalFailure()) return;
        // The clouds come from the random source, which each drew from in
        // its own way: the same clouds for both.
        for (Game* game : {started.get(), flown.get()}) {
            game->flight.clouds.clear();
            game->flight.random = Random(7);
        }
        fly(*started, 1);
        fly(*flown, 1);
        EXPECT_EQ(started->flight.plane->position, flown->flight.plane->position);
        EXPECT_EQ(started->flight.plane->altitude, flown->flight.plane->altitude);
        EXPECT_EQ(started->flight.view.position_range_screen.first, flown->flight.view.position_range_screen.first);
        EXPECT_EQ(started->flight.view.altitude_range_screen.first, flown->flight.view.altitude_range_screen.first);
        EXPECT_EQ(started->flight.landscape.tiles_x, flown->flight.landscape.tiles_x);
        EXPECT_EQ(started->flight.city.tiles_x, flown->flight.city.tiles_x);
        const FrameCopy a = copy_frame(*started);
        const FrameCopy b = copy_frame(*flown);
        long differ = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            differ +=
                a.pixels[i].r != b.pixels[i].r || a.pixels[i].g != b.pixels[i].g || a.pixels[i].b != b.pixels[i].b;
        EXPECT_EQ(differ, 0);
        if (differ) {
            save_frame_png(*started, std::string("/tmp/challenge-") + name + "-started.png");
            save_frame_png(*flown, std::string("/tmp/challenge-") + name + "-flown.png");
        }
        // The sprite stands where the frame loop puts it at that altitude, and the scene moved with it.
        EXPECT_EQ(started->flight.plane->y, aircraft_screen_y(started->flight.view, started->flight.plane->altitude));
        EXPECT_GT(started->flight.view.position_range_screen.first, challenge.position - 100);
    }
}

}  // namespace
