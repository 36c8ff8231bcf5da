// Antialiased vector shapes for the smooth pictures (aircraft, wreck, cloud).
// A shape is a closed polygon; its pixels are covered according to the signed
// distance from the pixel centre to the outline, which gives clean edges.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "image.h"

namespace gen {

struct Vec2 {
    double x = 0;
    double y = 0;
};

using Polygon = std::vector<Vec2>;

// Distance from p to the polygon's outline, negative inside.
double signed_distance(const Polygon& poly, Vec2 p);

using Paint = std::function<Rgba(double x, double y)>;

struct FillOptions {
    double grow = 0.0;              // push the edge outwards by this much (outlines)
    const Polygon* clip = nullptr;  // paint only inside this polygon as well
    double max_y = 1e9;             // nothing is painted below this line
    double stroke = 0.0;            // > 0: paint only a line this wide along the edge
    int paint_samples = 3;          // the paint is averaged over n x n points per pixel
};

void fill(Image& img, const Polygon& poly, const Paint& paint, const FillOptions& opt = {});
void fill(Image& img, const Polygon& poly, Rgba colour, const FillOptions& opt = {});

// Shape builders.
Polygon ellipse(double cx, double cy, double rx, double ry, int segments = 64);
Polygon rect(double x0, double y0, double x1, double y1);
// A closed outline from a top edge sampled left to right and a bottom edge.
Polygon band(double x0, double x1, const std::function<double(double)>& top,
             const std::function<double(double)>& bottom, int samples);

// Polynomial smooth minimum of two distances: joins blobs without creases.
inline double smooth_min(double a, double b, double k) {
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1.0 - h);
}

// Rotates by deg (counter-clockwise as seen on screen) about c, then moves by d.
Polygon transformed(const Polygon& poly, Vec2 c, double deg, Vec2 d);
Vec2 transformed(Vec2 p, Vec2 c, double deg, Vec2 d);

}  // namespace gen
