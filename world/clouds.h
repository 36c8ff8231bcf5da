#pragma once

#include <cstdint>
#include <vector>

struct Random;

// A cloud stands still in the world; the view moves past it. Its picture is
// the loaded cloud stretched by whole factors, shared by all clouds of the
// same stretch.
struct Cloud {
    std::int64_t position = 0;  // m, world x of the left edge
    std::int64_t altitude = 0;  // m, bottom edge
    int stretch_w = 1;          // 1 to 4
    int stretch_h = 1;          // 1 to 4
};

inline constexpr int FPS = 60;
inline constexpr int MAX_CLOUD_STRETCH = 4;
inline constexpr std::int64_t MIN_CLOUD_ALTITUDE = 250;  // m, strictly above

// Frames whose frame / FPS rounds to a whole number at one decimal place.
bool is_spawning_frame(long frame);

// On a spawning frame, draws one to four candidates ahead of the view's right
// edge R (from R to 1.5 R) and between half the view's top T and T; keeps
// those above the minimum altitude. Spawns nothing while R or T is negative.
void spawn_clouds(std::vector<Cloud>& clouds, Random& random, long frame, double view_right,
                  double view_top);

// Drops the clouds whose right edge is at or left of the view's left edge.
void discard_clouds(std::vector<Cloud>& clouds, double view_left, int cloud_width,
                    double pixel_to_length);

// Index of a cloud's stretch among the shared stretched pictures.
inline int stretch_index(int stretch_w, int stretch_h) {
    return (stretch_w - 1) * MAX_CLOUD_STRETCH + (stretch_h - 1);
}
