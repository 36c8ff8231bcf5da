// A fair-weather cloud: a few round puffs on a flat base, lit from above,
// with a soft see-through fringe.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "shapes.h"

namespace gen {

namespace {

struct Puff {
  double x, y, r;
};

// Back to front: the lower puffs are nearer and cover the ones behind.
constexpr Puff kPuffs[] = {{56, 18, 15}, {39, 23, 14}, {72, 26, 12}, {24, 31, 11}, {83, 34, 8},
                           {64, 33, 11}, {48, 33, 12}, {15, 36, 7},  {33, 36, 9},  {75, 37, 7}};
constexpr double kBase = 43.5;

// Signed distance to the cloud's edge, negative inside.
double cloud_distance(double x, double y) {
  double d = 1e9;
  for (const Puff& p : kPuffs) d = smooth_min(d, std::hypot(x - p.x, y - p.y) - p.r, 4.0);
  // A flat underside, filled out between the lower puffs.
  d = smooth_min(d, std::max(std::abs(x - 49.0) - 34.0, std::abs(y - 38.0) - 5.5), 3.0);
  return std::max(d, y - kBase);
}

// Brightness of the nearest puff at (x, y), each a ball lit from the upper left.
double puff_light(double x, double y) {
  double light = 0.35;  // filler between the puffs
  for (const Puff& p : kPuffs) {
    const double nx = (x - p.x) / p.r;
    const double ny = (y - p.y) / p.r;
    const double rr = nx * nx + ny * ny;
    if (rr > 1.0) continue;
    const double nz = std::sqrt(1.0 - rr);
    light = std::clamp(-0.45 * nx - 0.75 * ny + 0.5 * nz, 0.0, 1.0);
  }
  return light;
}

}  // namespace

Image draw_cloud() {
  Image img(96, 48);
  const Rgba tones[] = {rgb(255, 255, 255), rgb(240, 245, 251), rgb(221, 230, 242), rgb(200, 212, 228)};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const double cx = x + 0.5;
      const double cy = y + 0.5;
      const double d = cloud_distance(cx, cy);
      const double alpha = std::clamp((1.0 - d) / 4.0, 0.0, 1.0);
      if (alpha <= 0.0) continue;
      // Each puff is lit on its upper left; the whole cloud darkens toward its base.
      const double shade = (1.0 - puff_light(cx, cy)) * 2.4 + std::clamp((cy - 22.0) / 22.0, 0.0, 1.0) * 1.6;
      const int tone = std::clamp(static_cast<int>(shade), 0, 3);
      Rgba c = tones[tone];
      c.a = static_cast<std::uint8_t>(std::lround(255.0 * alpha * alpha * (3.0 - 2.0 * alpha)));
      img.set(x, y, c);
    }
  return img;
}

}  // namespace gen
