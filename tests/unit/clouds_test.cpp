// Clouds: the frames that spawn them, where they are born, and when the view
// has passed them.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "cloud_list.h"
#include "world/clouds.h"
#include "world/random.h"

namespace {

using Runs = std::vector<std::pair<long, long>>;

// The spawning frames from first to last, as runs of consecutive frames.
Runs spawning_runs(long first, long last) {
    Runs runs;
    for (long f = first; f <= last; ++f) {
        if (!is_spawning_frame(f)) continue;
        if (!runs.empty() && runs.back().second == f - 1)
            runs.back().second = f;
        else
            runs.emplace_back(f, f);
    }
    return runs;
}

TEST(CloudSpawning, FirstSpawningFrames) {
    const Runs expected = {{1, 2},     {58, 62},   {118, 123}, {177, 183}, {237, 243}, {297, 303},
                           {357, 363}, {417, 423}, {477, 482}, {538, 542}, {598, 602}};
    EXPECT_EQ(spawning_runs(1, 610), expected);
}

TEST(CloudSpawning, LaterRunsOfFiveToSevenFrames) {
    const Runs expected = {{1918, 1923}, {1977, 1983}};
    EXPECT_EQ(spawning_runs(1900, 2000), expected);
}

// Frames within 2 of a multiple of 60 always spawn; frames 4 or more away never.
TEST(CloudSpawning, AroundEveryMultipleOfSixty) {
    for (long s = 1; s <= 20000; ++s) {
        for (long d = -2; d <= 2; ++d) ASSERT_TRUE(is_spawning_frame(60 * s + d)) << 60 * s + d;
        for (long d = 4; d <= 30; ++d) {
            ASSERT_FALSE(is_spawning_frame(60 * s + d)) << 60 * s + d;
            ASSERT_FALSE(is_spawning_frame(60 * s - d)) << 60 * s - d;
        }
    }
}

// What the spawning rule should draw, in its order, from a twin of the source.
struct Candidate {
    std::int64_t position;
    std::int64_t altitude;
    std::int64_t stretch_w;
    std::int64_t stretch_h;
};
std::vector<Candidate> expected_candidates(Random& twin, std::int64_t position_low, std::int64_t position_high,
                                           std::int64_t altitude_low, std::int64_t altitude_high) {
    std::vector<Candidate> candidates(static_cast<std::size_t>(twin.uniform(1, 4)));
    for (Candidate& c : candidates) {
        c.position = twin.uniform(position_low, position_high);
        c.altitude = twin.uniform(altitude_low, altitude_high);
        c.stretch_w = twin.uniform(1, 4);
        c.stretch_h = twin.uniform(1, 4);
    }
    return candidates;
}

// R = 1001 gives positions from 1001 to r(1501.5) = 1502; T = 505 gives
// altitudes from r(252.5) = 252 to 505: the bounds round half to even.
TEST(CloudSpawning, DrawsCountThenPositionAltitudeAndStretches) {
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        Random twin(seed);
        std::vector<Cloud> clouds;
        spawn_clouds(clouds, random, 60, 1001, 505);
        const auto expected = expected_candidates(twin, 1001, 1502, 252, 505);
        ASSERT_EQ(clouds.size(), expected.size());
        for (std::size_t i = 0; i < clouds.size(); ++i) {
            EXPECT_EQ(clouds[i].position, expected[i].position);
            EXPECT_EQ(clouds[i].altitude, expected[i].altitude);
            EXPECT_EQ(clouds[i].stretch_w, expected[i].stretch_w);
            EXPECT_EQ(clouds[i].stretch_h, expected[i].stretch_h);
        }
        // Nothing more was drawn.
        EXPECT_EQ(random.uniform(0, 1000000), twin.uniform(0, 1000000));
    }
}

TEST(CloudSpawning, OtherFramesDrawNothing) {
    Random random(7);
    Random twin(7);
    std::vector<Cloud> clouds;
    for (long frame = 3; frame <= 57; ++frame) spawn_clouds(clouds, random, frame, 5000, 3000);
    EXPECT_TRUE(clouds.empty());
    EXPECT_EQ(random.uniform(0, 1000000), twin.uniform(0, 1000000));
}

// Candidates at 250 m or lower are dropped, their draws spent all the same.
TEST(CloudSpawning, OnlyCloudsAbove250AreKept) {
    struct Case {
        double view_top;
        std::int64_t drawn_low;   // r(T / 2)
        std::int64_t drawn_high;  // r(T)
        bool any_kept;
    };
    const Case cases[] = {
        {250.4, 125, 250, false},  // nothing is ever kept
        {250.6, 125, 251, true},   // kept only at 251
        {600, 300, 600, true},
        {800.5, 400, 800, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view_top);
        Random random(11);
        Random twin(11);
        std::vector<Cloud> clouds;
        std::vector<std::int64_t> expected;
        for (long frame = 1; frame <= 12000; ++frame) {
            if (!is_spawning_frame(frame)) continue;
            spawn_clouds(clouds, random, frame, 2000, c.view_top);
            for (const Candidate& k : expected_candidates(twin, 2000, 3000, c.drawn_low, c.drawn_high))
                if (k.altitude > 250) expected.push_back(k.altitude);
        }
        std::vector<std::int64_t> altitudes;
        altitudes.reserve(clouds.size());
        for (const Cloud& cloud : clouds) altitudes.push_back(cloud.altitude);
        EXPECT_EQ(altitudes, expected);
        EXPECT_EQ(!altitudes.empty(), c.any_kept);
        for (std::int64_t altitude : altitudes) EXPECT_GT(altitude, 250);
    }
}

// Behind the start (R < 0) or below the ground (T < 0) the spawning band is
// empty: nothing spawns, and no random number is spent, so a seeded flight's
// later clouds do not depend on how long the view spent there.
TEST(CloudSpawning, NothingBehindTheStartOrBelowTheGroundAndNoDraw) {
    struct Case {
        double view_right;
        double view_top;
    };
    const Case cases[] = {{-10, 3000}, {5000, -1}, {-10, -1}, {-0.4, 3000}, {5000, -0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view_right);
        SCOPED_TRACE(c.view_top);
        Random random(3);
        Random twin(3);
        std::vector<Cloud> clouds;
        for (long frame = 1; frame <= 600; ++frame) spawn_clouds(clouds, random, frame, c.view_right, c.view_top);
        EXPECT_TRUE(clouds.empty());
        EXPECT_EQ(random.uniform(0, 1000000), twin.uniform(0, 1000000));
    }
}

TEST(CloudDiscarding, RemovedOnceTheViewHasPassedTheRightEdge) {
    // A cloud picture 100 px wide at 0.25 m per px: stretched twice, 50 m.
    const std::vector<Cloud> start = {
        {1000, 300, 2, 1},  // right edge at 1050
        {900, 400, 4, 3},   // right edge at 1000
        {1100, 500, 1, 4},  // right edge at 1125
    };
    struct Case {
        double view_left;
        std::vector<std::int64_t> kept;  // by position, in order
    };
    const Case cases[] = {
        {999.99, {1000, 900, 1100}}, {1000, {1000, 1100}}, {1049.99, {1000, 1100}}, {1050, {1100}}, {1125, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view_left);
        CloudField clouds;
        for (const Cloud& cloud : start) clouds.add(cloud);
        discard_clouds(clouds, c.view_left, 100, 0.25);
        std::vector<std::int64_t> kept;
        for (const Cloud& cloud : clouds.in_order()) kept.push_back(cloud.position);
        EXPECT_EQ(kept, c.kept);
    }
}

}  // namespace
