// Clouds along a seeded climb in a low window: none while the view's top is
// at 250 m or below, then new ones only on spawning frames, above 250 m and
// ahead of the view; each gone once the view has passed it, and drawn at
// its place while in view.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "render/image.h"
#include "render_fixture.h"
#include "world/clouds.h"

namespace {

constexpr int W = 960;
constexpr int H = 500;  // a view 192 m tall: its top starts below 250 m

// A take-off and a steady climb at about 7 degrees, frame by frame.
HeldKeys climb_keys(long frame) {
    struct Leg {
        long last_frame;
        HeldKeys keys;
    };
    static const std::vector<Leg> legs = {
        {170, held(true, true, false, false, false)},
        {310, held(false, true, false, false, false)},
        {1210, {}},
        {1380, held(false, false, true, false, false)},
        {1780, {}},
        {1781, held(false, false, false, true, false)},
        {2091, held(false, false, false, false, true)},
    };
    for (const Leg& leg : legs)
        if (frame <= leg.last_frame) return leg.keys;
    return {};
}

double right_edge(const Game& game, const Cloud& c) {
    return static_cast<double>(c.position) + static_cast<double>(cloud_picture(game, c)->w) * game.flight.view.pixel_to_length;
}

bool same_cloud(const Cloud& a, const Cloud& b) {
    return a.position == b.position && a.altitude == b.altitude && a.stretch_w == b.stretch_w &&
           a.stretch_h == b.stretch_h;
}

// A cloud's picture and its place in the frame, in whole pixels.
struct Placed {
    const Sprite* picture;
    SDL_Rect rect;
};
Placed placed(const Game& game, const Cloud& c) {
    const Sprite& picture = *cloud_picture(game, c);
    const View& v = game.flight.view;
    const double col = (static_cast<double>(c.position) - v.position_range_screen.first) / v.pixel_to_length;
    const double bottom =
        game.flight.H - (static_cast<double>(c.altitude) - v.altitude_range_screen.first) / v.pixel_to_height;
    return {
        &picture,
        {static_cast<int>(std::lround(col)), static_cast<int>(std::lround(bottom)) - picture.h, picture.w, picture.h}};
}

// How many of the cloud picture's opaque pixels the frame shows at the
// cloud's place, leaving out those under the panels or near a newer cloud.
struct Shown {
    long checked = 0;
    long same = 0;
};
Shown cloud_shown(const Game& game, const std::vector<Cloud>& clouds, std::size_t index) {
    const Placed cloud = placed(game, clouds[index]);
    const SDL_Rect frame{0, 0, W, H};
    if (!SDL_HasIntersection(&cloud.rect, &frame)) return {};
    std::vector<SDL_Rect> newer;
    for (std::size_t n = index + 1; n < clouds.size(); ++n) {
        SDL_Rect r = placed(game, clouds[n]).rect;
        r = {r.x - 1, r.y - 1, r.w + 2, r.h + 2};
        if (SDL_HasIntersection(&r, &cloud.rect)) newer.push_back(r);
    }
    auto covered = [&](int x, int y) {
        if (y < 360 && (x < 320 || x > W - 420)) return true;  // the two panels
        const SDL_Point p{x, y};
        for (const SDL_Rect& r : newer)
            if (SDL_PointInRect(&p, &r)) return true;
        return false;
    };
    const SDL_Surface* s = cloud.picture->surface;
    Shown shown;
    for (int row = 0; row < s->h; ++row)
        for (int col = 0; col < s->w; ++col) {
            const Uint32 value = static_cast<const Uint32*>(s->pixels)[row * (s->pitch / 4) + col];
            const int x = cloud.rect.x + col;
            const int y = cloud.rect.y + row;
            if ((value >> 24) != 255 || x < 0 || y < 0 || x >= W || y >= H || covered(x, y)) continue;
            Uint8 r, g, b;
            SDL_GetRGB(value, s->format, &r, &g, &b);
            ++shown.checked;
            shown.same += near(pixel_at(game, x, y), {r, g, b}, 0);
        }
    return shown;
}

TEST(CloudFrames, BornAheadAboveTwoHundredFiftyMetresOnSpawningFramesAndGoneOncePassed) {
    auto game = start_headless_game(W, H, 7);
    HiddenAircraft hidden(*game);
    const View& view = game->flight.view;
    long frames_with_low_top = 0;
    long born = 0;
    long passed = 0;
    Shown drawn;
    while (game->flight.frame < 6300 && game->run) {
        const std::vector<Cloud> before = game->flight.clouds.in_order();
        const double top_before = view.altitude_range_screen.second;
        const double right_before = view.position_range_screen.second;
        // Draw only the later frames, where clouds cross the view.
        game->drawing = game->flight.frame >= 5400 && game->flight.frame % 10 == 0;
        fly(*game, 1, climb_keys(game->flight.frame + 1));
        ASSERT_TRUE(game->run) << "the climb ended at frame " << game->flight.frame;
        const std::vector<Cloud> now = game->flight.clouds.in_order();

        // The clouds of the previous frame keep their order; those dropped
        // are exactly those whose right edge the view's left edge has reached.
        const double left = view.position_range_screen.first;
        std::size_t kept = 0;
        for (const Cloud& c : before) {
            const bool is_kept = kept < now.size() && same_cloud(c, now[kept]);
            EXPECT_EQ(is_kept, right_edge(*game, c) > left) << "frame " << game->flight.frame;
            if (is_kept)
                ++kept;
            else
                ++passed;
        }
        // The rest are new: only on spawning frames, above 250 m, from the
        // view's right edge to half as far again, below its top.
        const std::size_t added = now.size() - kept;
        if (std::nearbyint(top_before) <= MIN_CLOUD_ALTITUDE) {
            ++frames_with_low_top;
            EXPECT_EQ(added, 0u) << "frame " << game->flight.frame;
        }
        // Frames 4 or more from a multiple of 60 never spawn (3 away is a
        // matter of rounding, which the cloud rules' own tests look at).
        const long from_multiple = std::min(game->flight.frame % FPS, FPS - game->flight.frame % FPS);
        if (from_multiple >= 4) {
            EXPECT_EQ(added, 0u) << "frame " << game->flight.frame;
        }
        for (std::size_t n = kept; n < now.size(); ++n) {
            const Cloud& c = now[n];
            ++born;
            EXPECT_GT(c.altitude, MIN_CLOUD_ALTITUDE);
            EXPECT_LE(static_cast<double>(c.altitude), std::nearbyint(top_before));
            EXPECT_GE(static_cast<double>(c.position), std::nearbyint(right_before));
            EXPECT_LE(static_cast<double>(c.position), std::nearbyint(1.5 * right_before));
        }
        if (::testing::Test::HasFailure()) return;

        if (game->drawing)
            for (std::size_t n = 0; n < now.size(); ++n) {
                const Shown s = cloud_shown(*game, now, n);
                drawn.checked += s.checked;
                drawn.same += s.same;
            }
    }
    EXPECT_GT(frames_with_low_top, 1000) << "the view's top rose above 250 m too early to tell";
    EXPECT_GT(born, 100);
    EXPECT_GT(passed, 20);
    ASSERT_GT(drawn.checked, 1000) << "too few clouds crossed the drawn frames";
    EXPECT_GT(static_cast<double>(drawn.same) / static_cast<double>(drawn.checked), 0.98)
        << "clouds not drawn at their place";
}

}  // namespace
