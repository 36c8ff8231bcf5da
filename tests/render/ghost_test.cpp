// The ghost: drawn where its flight was, over the aircraft's own pixels when
// it is the same flight, tinted so that it can be told from the aircraft,
// and never changing the flight.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "hud/ghost_draw.h"
#include "app/playback.h"
#include "render/image.h"
#include "render_fixture.h"

namespace {

const std::string CIRCUIT = std::string(FLIGHTSIM_SOURCE_DIR) + "/examples/challenge-circuit.flight";

// A game flown through `frames` frames of the script, drawing only the last.
std::unique_ptr<Game> fly_script(const FlightScript& script, long frames, const FlightScript* ghost) {
    auto game = start_headless_game(960, 720, *script.seed, 1);
    start_challenge(game->flight, *find_challenge(*script.start));
    game->flight.challenge = find_challenge(*script.start);
    if (ghost) game->ghost = ghost_flight(*ghost);
    game->drawing = false;
    long flown = 0;
    for (const FrameRun& run : script.runs)
        for (std::int64_t n = 0; n < run.frames && flown < frames; ++n, ++flown) {
            game->drawing = flown + 1 == frames;
            run_frame(*game, run.dt_ms, run.keys, {});
        }
    return game;
}

// Pixels that differ between two frames, as a mask.
std::vector<bool> differ(const FrameCopy& a, const FrameCopy& b) {
    std::vector<bool> mask(a.pixels.size());
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        mask[i] = a.pixels[i].r != b.pixels[i].r || a.pixels[i].g != b.pixels[i].g || a.pixels[i].b != b.pixels[i].b;
    return mask;
}

int left_edge(const std::vector<bool>& mask, int w) {
    int left = w;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) left = std::min(left, static_cast<int>(i % static_cast<std::size_t>(w)));
    return left;
}

// The frame with the aircraft hidden (the ghost's copies are its own).
FrameCopy without_aircraft(const FlightScript& script, long frames, const FlightScript* ghost) {
    auto game = fly_script(script, frames - 1, ghost);
    if (ghost) {
        // Made now, from the aircraft's own pictures, before they are hidden.
        game->ghost_source = game->plane_pictures.gear_down;
        game->ghost_pictures.gear_down = duplicate_image(*game->plane_pictures.gear_down);
        game->ghost_pictures.gear_up = duplicate_image(*game->plane_pictures.gear_up);
    }
    HiddenAircraft hidden(*game);
    if (ghost) game->ghost_source = game->plane_pictures.gear_down;
    game->drawing = true;
    run_frame(*game, 17, {}, {});
    return copy_frame(*game);
}

TEST(Ghost, SameFlightCoversTheAircraftAndChangesNothing) {
    const FlightScript script = read_flight_script(CIRCUIT);
    constexpr long FRAME = 1600;  // climbing out, the nose up
    auto plain = fly_script(script, FRAME, nullptr);
    auto ghosted = fly_script(script, FRAME, &script);
    // The ghost only draws: the flight is the same to the last bit.
    EXPECT_EQ(plain->flight.plane->position, ghosted->flight.plane->position);
    EXPECT_EQ(plain->flight.plane->altitude, ghosted->flight.plane->altitude);
    EXPECT_EQ(plain->flight.plane->pitch, ghosted->flight.plane->pitch);

    const FrameCopy scene = without_aircraft(script, FRAME, nullptr);
    const FrameCopy ghost_alone = without_aircraft(script, FRAME, &script);
    const auto aircraft = differ(copy_frame(*plain), scene);
    const auto ghost = differ(ghost_alone, scene);
    long aircraft_pixels = 0, ghost_pixels = 0, ghost_outside = 0;
    for (std::size_t i = 0; i < aircraft.size(); ++i) {
        aircraft_pixels += aircraft[i];
        ghost_pixels += ghost[i];
        ghost_outside += ghost[i] && !aircraft[i];
    }
    ASSERT_GT(aircraft_pixels, 1000);
    EXPECT_EQ(ghost_outside, 0) << "ghost pixels where the aircraft has none";
    // Only the faintest edge pixels of the aircraft leave no trace of the ghost.
    EXPECT_GT(ghost_pixels, aircraft_pixels * 95 / 100);
    // With the aircraft over it, nothing of the ghost shows outside the aircraft.
    const auto both = differ(copy_frame(*ghosted), copy_frame(*plain));
    for (std::size_t i = 0; i < both.size(); ++i) ASSERT_FALSE(both[i] && !aircraft[i]) << "at pixel " << i;
}

// At a ghost flight's start the ghost sits exactly on the aircraft: drawn
// over it with its magenta tint, it turns the aircraft's white pixels pink
// (the tint lowers green most), and on its own over the green fields its
// pixels are magenta: green below both red and blue, which no field has.
TEST(Ghost, ItsTintShowsOverTheAircraftAndOverTheFields) {
    const FlightScript script = read_flight_script(CIRCUIT);
    constexpr long START = 5;  // at rest on the runway, the two in one place
    auto plain = fly_script(script, START, nullptr);
    auto ghosted = fly_script(script, START, &script);
    const FrameCopy scene = without_aircraft(script, START, nullptr);
    const FrameCopy ghost_alone = without_aircraft(script, START, &script);
    const FrameCopy with = copy_frame(*ghosted);
    const FrameCopy without = copy_frame(*plain);
    long white = 0, pinked = 0, ghost = 0, magenta = 0;
    for (std::size_t i = 0; i < scene.pixels.size(); ++i) {
        const Rgb a = without.pixels[i];
        if (a.r >= 230 && a.g >= 230 && a.b >= 230 && !near(a, scene.pixels[i], 0)) {
            ++white;
            pinked += with.pixels[i].g + 50 < a.g && with.pixels[i].r >= a.r - 5;
        }
        const Rgb g = ghost_alone.pixels[i];
        if (!near(g, scene.pixels[i], 0)) {
            ++ghost;
            magenta += g.g < g.r && g.g < g.b;
        }
    }
    ASSERT_GT(white, 500) << "the aircraft's white paint";
    EXPECT_GT(pinked, white * 9 / 10);
    ASSERT_GT(ghost, 1000);
    EXPECT_GT(magenta, ghost * 3 / 4);
}

TEST(Ghost, ADelayedFlightSitsWhereItsPositionPutsIt) {
    // The same flight, started a second later: at rest on the runway that
    // second changes nothing, so it is the flight itself 1000 ms behind.
    const FlightScript script = read_flight_script(CIRCUIT);
    std::ifstream file(CIRCUIT);
    std::stringstream text;
    text << file.rdbuf();
    std::string delayed_text = text.str();
    // (Fifty frames of 20 ms: one frame of a second would drop the aircraft
    // through the runway as a hard landing.)
    delayed_text.insert(delayed_text.find("\n167 "), "\ndt 20\n50 -\ndt 17");
    std::istringstream in(delayed_text);
    const FlightScript delayed = parse_script(in);

    constexpr long FRAME = 1000;  // rolling down the runway, the nose still down
    auto game = fly_script(script, FRAME, &delayed);
    const FrameCopy scene = without_aircraft(script, FRAME, nullptr);
    const FrameCopy ghost_alone = without_aircraft(script, FRAME, &delayed);
    const auto aircraft = differ(copy_frame(*fly_script(script, FRAME, nullptr)), scene);
    const auto ghost = differ(ghost_alone, scene);
    // The delayed flight's last frame by this time ended at 1000 + 17 k ms <= 17 FRAME ms.
    const auto track = ghost_track(script);
    const long behind = FRAME - (1000 + 16) / 17;
    const double expected =
        (track[static_cast<std::size_t>(behind - 1)].position - game->flight.plane->position) / game->flight.view.pixel_to_length;
    EXPECT_LT(expected, -100) << "the delayed flight is well behind";
    const GhostPoint* at = ghost_point(*game->ghost, game->flight.flown_ms);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->position, track[static_cast<std::size_t>(behind - 1)].position);
    EXPECT_NEAR(left_edge(ghost, scene.w) - left_edge(aircraft, scene.w), expected, 1.0);
}

}  // namespace
