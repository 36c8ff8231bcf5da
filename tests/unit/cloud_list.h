#pragma once

// The clouds as a plain list, oldest first: the reference the cloud field is
// checked against, and an easy way to look at what a spawning frame made.
// For tests only; the game keeps its clouds in a CloudField.

#include <vector>

#include "world/clouds.h"

struct Random;

// Spawns by the game's own rule, through a fresh field, onto the list's end.
inline void spawn_clouds(std::vector<Cloud>& clouds, Random& random, long frame, double view_right, double view_top) {
    CloudField fresh;
    spawn_clouds(fresh, random, frame, view_right, view_top);
    const std::vector<Cloud> made = fresh.in_order();
    clouds.insert(clouds.end(), made.begin(), made.end());
}

// Drops the clouds whose right edge is at or left of the view's left edge,
// going through every one of them.
inline void discard_clouds(std::vector<Cloud>& clouds, double view_left, int cloud_width, double pixel_to_length) {
    std::erase_if(clouds, [&](const Cloud& c) {
        const double right =
            static_cast<double>(c.position) + static_cast<double>(c.stretch_w * cloud_width) * pixel_to_length;
        return right <= view_left;
    });
}
