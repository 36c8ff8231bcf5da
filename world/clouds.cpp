#include "world/clouds.h"

#include <algorithm>
#include <cmath>

#include "world/random.h"
#include "world/rounding.h"

bool is_spawning_frame(long frame) {
    // frame / FPS rounded to one decimal is whole when the exact quotient
    // lies strictly within 0.05 of a whole number. The subtraction is exact
    // (the two are close), and no double lies between 0.05 and the double
    // nearest to it, so comparing with 0.05 is exact too.
    const double q = static_cast<double>(frame) / FPS;
    return std::abs(q - std::nearbyint(q)) < 0.05;
}

void spawn_clouds(std::vector<Cloud>& clouds, Random& random, long frame, double view_right,
                  double view_top) {
    if (!is_spawning_frame(frame)) return;
    // Behind the start the band from R to 1.5 R would be empty.
    if (view_right < 0 || view_top < 0) return;
    const std::int64_t count = random.uniform(1, 4);
    for (std::int64_t i = 0; i < count; ++i) {
        Cloud c;
        c.position = random.uniform(round_half_even(view_right), round_half_even(1.5 * view_right));
        c.altitude = random.uniform(round_half_even(0.5 * view_top), round_half_even(view_top));
        c.stretch_w = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
        c.stretch_h = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
        if (c.altitude > MIN_CLOUD_ALTITUDE) clouds.push_back(c);
    }
}

void discard_clouds(std::vector<Cloud>& clouds, double view_left, int cloud_width,
                    double pixel_to_length) {
    std::erase_if(clouds, [&](const Cloud& c) {
        const double right = static_cast<double>(c.position) +
                             static_cast<double>(c.stretch_w * cloud_width) * pixel_to_length;
        return right <= view_left;
    });
}
