/*
 * Turns polygons into antialiased pixels. The builders return plain lists of points; fill walks
 * the pixels around such a list, asks signed_distance how far each centre lies from the outline
 * and turns that into a coverage from 0 to 1. Clipping and the cut-off line can only lower it.
 * What remains goes to the image's blend with the averaged paint, so the order of fills decides
 * what ends up on top.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gen {

double signed_distance(const Polygon& poly, Vec2 p) {
    double best = 1e18;
    bool inside = false;
    const std::size_t n = poly.size();
    // j trails i by one, so the first pass takes the edge from the last point to the first, and a
    // polygon need not repeat its start. With no points the loop is skipped and the result is a
    // huge distance outside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = poly[j];
        const Vec2 b = poly[i];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        // Repeated points make an edge of length zero, which is treated as a single point instead
        // of dividing by zero.
        double t = len2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = p.x - (a.x + ex * t);
        const double dy = p.y - (a.y + ey * t);
        best = std::min(best, dx * dx + dy * dy);
        // A vertex level with p counts as being on one side only, so an outline passing through it
        // is crossed once, not twice. Level edges fail the test, which keeps the division below
        // from meeting zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double cross_x = a.x + (p.y - a.y) / (b.y - a.y) * ex;
            if (p.x < cross_x) inside = !inside;
        }
    }
    const double d = std::sqrt(best);
    return inside ? -d : d;
}

namespace {

// Average of the paint over n x n points of the pixel: smooth seams between
// colour bands inside a shape.
Rgba sample_paint(const Paint& paint, int x, int y, int n) {
    if (n <= 1) return paint(x + 0.5, y + 0.5);
    double r = 0, g = 0, b = 0, a = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const Rgba c = paint(x + (i + 0.5) / n, y + (j + 0.5) / n);
            // Weighted by alpha so that clear samples add no colour. If 3 of 9 samples are opaque
            // and the rest clear, the colour is that of the 3 and the alpha is 765 / 9 = 85.
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
        }
    if (a <= 0) return Rgba{0, 0, 0, 0};
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return Rgba{byte(r / a), byte(g / a), byte(b / a), byte(a / (n * n))};
}

}  // namespace

void fill(Image& img, const Polygon& poly, const Paint& paint, const FillOptions& opt) {
    if (poly.size() < 3) return;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const Vec2& v : poly) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    const double pad = opt.grow + opt.stroke + 1.0;
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - pad)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0 - pad)));
    const int ix1 = std::min(img.width() - 1, static_cast<int>(std::ceil(x1 + pad)));
    const int iy1 = std::min(img.height() - 1, static_cast<int>(std::ceil(std::min(y1 + pad, opt.max_y))));
    for (int y = iy0; y <= iy1; ++y) {
        const double cy = y + 0.5;
        // Coverage of the horizontal cut-off line, for a clean edge there too.
        const double line_cov = std::clamp(opt.max_y - y, 0.0, 1.0);
        if (line_cov <= 0) continue;
        for (int x = ix0; x <= ix1; ++x) {
            const double cx = x + 0.5;
            // Taking grow off moves the zero line outwards: with grow 2 and no stroke, a centre 2
            // pixels outside gives 0 and so half coverage.
            const double sd = signed_distance(poly, {cx, cy}) - opt.grow;
            double cov = opt.stroke > 0 ? std::clamp(0.5 * opt.stroke + 0.5 - std::abs(sd), 0.0, 1.0)
                                        : std::clamp(0.5 - sd, 0.0, 1.0);
            if (cov <= 0) continue;
            if (opt.clip != nullptr)
                cov = std::min(cov, std::clamp(0.5 - signed_distance(*opt.clip, {cx, cy}), 0.0, 1.0));
            cov = std::min(cov, line_cov);
            if (cov > 0) img.blend(x, y, sample_paint(paint, x, y, opt.paint_samples), cov);
        }
    }
}

void fill(Image& img, const Polygon& poly, Rgba colour, const FillOptions& opt) {
    FillOptions plain = opt;
    plain.paint_samples = 1;
    fill(
        img, poly, [colour](double, double) { return colour; }, plain);
}

Polygon ellipse(double cx, double cy, double rx, double ry, int segments) {
    Polygon p;
    p.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * std::numbers::pi * i / segments;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

Polygon rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The bottom edge is added from right to left, so the outline runs round the shape instead of
// crossing itself. samples is a divisor and must be at least 1.
Polygon band(double x0, double x1, const std::function<double(double)>& top,
             const std::function<double(double)>& bottom, int samples) {
    Polygon p;
    for (int i = 0; i <= samples; ++i) {
        const double x = x0 + (x1 - x0) * i / samples;
        p.push_back({x, top(x)});
    }
    for (int i = samples; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / samples;
        p.push_back({x, bottom(x)});
    }
    return p;
}

// With deg 90, a point 1 to the right of c has dx 1 and dy 0 and lands 1 above c; d is added after
// the turn.
Vec2 transformed(Vec2 p, Vec2 c, double deg, Vec2 d) {
    const double a = deg * std::numbers::pi / 180.0;
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    // Screen y grows downward, so a counter-clockwise turn on screen uses -a.
    return {c.x + dx * std::cos(a) + dy * std::sin(a) + d.x, c.y - dx * std::sin(a) + dy * std::cos(a) + d.y};
}

Polygon transformed(const Polygon& poly, Vec2 c, double deg, Vec2 d) {
    Polygon out;
    out.reserve(poly.size());
    for (const Vec2& v : poly) out.push_back(transformed(v, c, deg, d));
    return out;
}

}  // namespace gen
