/*
 * Brings the scene to a challenge's starting point by moving it there in small frames, so clouds,
 * landscape and city are scrolled along the way instead of jumping. ferry_path divides the
 * distance into equal steps, start_challenge plays them, then sets the aircraft's state and
 * objectives.
 */
#include "game/challenge_start.h"

#include <algorithm>
#include <cmath>

#include "game/challenges.h"
#include "game/game_state.h"
#include "render/image.h"

FerryPath ferry_path(const Challenge& challenge) {
    FerryPath path;
    const double dt = FERRY_DT_MS / 1000.0;
    const double distance = std::hypot(challenge.position, challenge.altitude);
    // Without this return, zero frames would be divided by below.
    if (distance == 0) return path;
    const double speed = std::max(challenge.horizontal_speed, FERRY_MIN_SPEED);
    // Rounded up, so no step exceeds speed * dt. With position 3000, altitude 4000, speed 100 and
    // a dt of 0.02, the distance 5000 takes 2500 frames of 1.2 along and 1.6 up.
    path.frames = static_cast<long>(std::ceil(distance / (speed * dt)));
    path.step = challenge.position / static_cast<double>(path.frames);
    path.climb = challenge.altitude / static_cast<double>(path.frames);
    return path;
}

void start_challenge(Game& game, const Challenge& challenge) {
    Plane& plane = *game.plane;
    View& view = game.view;
    const FerryPath path = ferry_path(challenge);
    const double dt = FERRY_DT_MS / 1000.0;
    // Each frame moves the scene in the frame loop's own order (run_frame):
    // clouds ahead, the view, the rows, then the aircraft and its screen place.
    plane.y = aircraft_screen_y(view, plane.altitude);
    for (long n = 1; n <= path.frames; ++n) {
        game.frame = n;
        spawn_clouds(game.clouds, game.random, game.frame, view.position_range_screen.second,
                     view.altitude_range_screen.second);
        // The view takes a speed and a time, so the step is divided by dt to move it by just that
        // step.
        const double moved = shift_view_horizontally(view, path.step / dt, dt);
        discard_clouds(game.clouds, view.position_range_screen.first, game.images.cloud_image->w, view.pixel_to_length);
        shift_view_vertically(view, plane.y, path.climb / dt, dt);
        scroll_landscape(game.landscape, moved, view.pixel_to_length);
        const CityZones zones =
            city_zones(plane.position, view.position_range_screen.second, game.city.tile_width * view.pixel_to_length);
        scroll_city(game.city, moved, view.pixel_to_length, zones, game.W);
        plane.position += path.step;
        plane.altitude += path.climb;
        plane.y = aircraft_screen_y(view, plane.altitude);
    }
    // Set after the loop, whose summed steps can carry rounding errors.
    set_challenge_state(plane, challenge);
    plane.y = aircraft_screen_y(view, plane.altitude);
    game.objectives = challenge_objectives(challenge, game.objectives.target_altitude);
    // The ferry used the frame counter for its clouds; the challenge itself counts from zero.
    game.frame = 0;
    game.last_frame = 0;
}
