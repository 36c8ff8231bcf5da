// The cloud field keeps exactly the clouds, in exactly the order, that a
// plain list under the same rules keeps, and finds those in a stretch of
// the ground without losing or reordering any.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cloud_list.h"
#include "world/clouds.h"
#include "world/random.h"

namespace {

constexpr int CLOUD_W = 96;
constexpr double PTL = 0.2;

bool same(const Cloud& a, const Cloud& b) {
    return a.position == b.position && a.altitude == b.altitude && a.stretch_w == b.stretch_w &&
           a.stretch_h == b.stretch_h;
}

void expect_same(const std::vector<Cloud>& list, const CloudField& field, long frame) {
    const std::vector<Cloud> kept = field.in_order();
    ASSERT_EQ(kept.size(), list.size()) << "frame " << frame;
    ASSERT_EQ(field.size(), list.size()) << "frame " << frame;
    for (std::size_t n = 0; n < list.size(); ++n) ASSERT_TRUE(same(kept[n], list[n])) << "frame " << frame;
}

// The view waits, moves on slowly, fast, backwards (reverse thrust) and
// far: the clouds pile up, cross bucket edges and are passed.
double view_speed(long frame) {
    if (frame < 3000) return 0;
    if (frame < 6000) return 1.5;
    if (frame < 6500) return -2;
    if (frame < 12000) return 40;
    return 5;
}

TEST(CloudField, KeepsWhatAPlainListKeepsInItsOrder) {
    Random list_random(11);
    Random field_random(11);
    std::vector<Cloud> list;
    CloudField field;
    double left = 0;
    const double width = 960 * PTL;
    for (long frame = 1; frame <= 15000; ++frame) {
        spawn_clouds(list, list_random, frame, left + width, 700);
        spawn_clouds(field, field_random, frame, left + width, 700);
        left += view_speed(frame);
        discard_clouds(list, left, CLOUD_W, PTL);
        discard_clouds(field, left, CLOUD_W, PTL);
        if (frame % 97 == 0 || frame == 15000) {
            expect_same(list, field, frame);
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(list.size(), 100u);
}

TEST(CloudField, FindsTheCloudsBetweenTwoPlacesOldestFirst) {
    CloudField field;
    std::vector<Cloud> all;
    Random random(5);
    // Far apart and close together, on both sides of bucket edges and below zero.
    for (int n = 0; n < 3000; ++n) {
        Cloud c;
        c.position = random.uniform(-600, 3000);
        c.altitude = 300;
        field.add(c);
        all.push_back(c);
    }
    std::vector<const CloudField::Entry*> found;
    std::vector<const CloudField::Entry*> scratch;
    const double ranges[][2] = {{-700, 4000}, {0, 249}, {249.5, 250}, {-1, 1}, {1000, 1799.9}, {2999, 5000}, {10, 5}};
    for (const auto& r : ranges) {
        clouds_between(field, r[0], r[1], found, scratch);
        std::vector<Cloud> expected;
        for (const Cloud& c : all)
            if (static_cast<double>(c.position) >= r[0] && static_cast<double>(c.position) <= r[1])
                expected.push_back(c);
        ASSERT_EQ(found.size(), expected.size()) << r[0] << " to " << r[1];
        for (std::size_t n = 0; n < expected.size(); ++n)
            EXPECT_TRUE(same(found[n]->cloud, expected[n])) << r[0] << " to " << r[1] << ", cloud " << n;
    }
}

}  // namespace
