// The wreck after a crash: the fuselage broken in three, the fin still
// standing on the tail section, a torn-off wing and engine, fires at the
// breaks and smoke drifting away. Nose to the right, the way the aircraft
// flies on screen (this picture is not mirrored by the game).
#include <algorithm>
#include <cmath>
#include <vector>

#include "livery.h"
#include "noise.h"
#include "palette.h"
#include "pictures.h"
#include "shapes.h"

namespace gen {

namespace {

// Frames, plumes and fires are placed in fixed pixels of this canvas, so changing its size does
// not move them along.
constexpr int kW = 400;
constexpr int kH = 200;
constexpr double kD = 22.0;  // fuselage diameter
// Solid pieces are filled twice: first grown by this much in the outline colour, then at their own
// size in their paint, which leaves a dark rim.
constexpr double kLine = 1.3;

// Where a piece lies: its local frame turned by deg and moved to origin.
struct Frame {
    Vec2 origin;
    double deg;

    Polygon world(const Polygon& local) const { return transformed(local, {0, 0}, deg, origin); }
    Vec2 world(Vec2 local) const { return transformed(local, {0, 0}, deg, origin); }
    // Reverses world by taking the move off first and then the turn, so a paint can ask where a
    // picture point lies on its piece.
    Vec2 local(double x, double y) const { return transformed(Vec2{x - origin.x, y - origin.y}, {0, 0}, -deg, {0, 0}); }
};

// A torn edge running down from (u, v0) to (u, v1), zigzagging around u.
void torn_edge(Polygon& p, double u, double v0, double v1, double depth, std::uint32_t seed) {
    const int steps = 7;
    for (int i = 0; i <= steps; ++i) {
        const double v = v0 + (v1 - v0) * i / steps;
        // The first and last points stay exactly on u to join the rest of the outline. Those
        // between swing to alternate sides by 0.4 to 1 times depth, so 2 to 5 units for a depth of
        // 5.
        const double off = (i % 2 == 0 ? -1.0 : 1.0) * depth * (0.4 + 0.6 * hash01(i, 0, seed));
        p.push_back({u + (i == 0 || i == steps ? 0.0 : off), v});
    }
}

// Fuselage paint darkened with soot toward the torn ends.
Paint scorched(const Frame& f, double length, bool torn_left, bool torn_right, const std::function<double(double)>& top,
               const std::function<double(double)>& bottom) {
    // Captured by value: the paint keeps its own copies of the frame and of both profile
    // functions.
    return [=](double x, double y) {
        const Vec2 l = f.local(x, y);
        const double t = top(l.x);
        // The profiles can meet, as they do at the tip of the nose, so the height is held to at
        // least 1 to avoid dividing by zero.
        Rgba c = livery((l.y - t) / std::max(1.0, bottom(l.x) - t));
        double burn = 0.0;
        if (torn_left) burn = std::max(burn, 1.0 - l.x / 16.0);
        if (torn_right) burn = std::max(burn, 1.0 - (length - l.x) / 16.0);
        // The blotches, in cells of 3 units, shift burn by up to 0.225 either way. Solid soot
        // therefore ends somewhere between 3.6 and 10.8 units from the break and the half-sooted
        // paint between 8.4 and 15.6. Since 0.225 is below the 0.25 threshold, paint beyond 16
        // units stays unmarked.
        burn += 0.45 * (hash01(static_cast<int>(l.x / 3), static_cast<int>(l.y / 3), 5) - 0.5);
        if (burn > 0.55) return pal::soot;
        if (burn > 0.25) return mix(c, pal::soot, 0.55);
        return c;
    };
}

void windows(Image& img, const Frame& f, double u0, double u1, double v, std::uint32_t seed) {
    for (double u = u0; u < u1; u += 5.0) {
        if (hash01(static_cast<int>(u), 1, seed) < 0.12) continue;  // a missing pane
        // Only the centre goes through the frame; the pane itself stays upright however the
        // section lies.
        const Vec2 c = f.world(Vec2{u, v});
        fill(img, ellipse(c.x, c.y, 1.1, 1.7, 12), pal::window);
    }
}

void tail_section(Image& img) {
    const Frame f{{16, 173}, 1.5};
    const double length = 118;
    // Besides ending the taper, the test on u keeps the base of pow from going negative, which
    // with a fractional exponent would give NaN. At u = 0 the tube spans about 6.2 to 12.1, and
    // from u = 70 the full 0 to 22.
    const auto top = [](double u) { return u < 45 ? 0.28 * kD * std::pow(1 - u / 45, 1.6) : 0.0; };
    const auto bottom = [](double u) { return u < 70 ? kD - 0.45 * kD * std::pow(1 - u / 70, 1.25) : kD; };
    const Polygon fin = f.world(Polygon{{2, 3}, {7, -34}, {25, -36}, {46, -10}, {66, 0}, {66, 3}});
    const Polygon tailplane = f.world(Polygon{{0, 7}, {30, 9}, {26, 12}, {0, 11}});
    Polygon outline;
    for (double u = 0; u < length; u += 3) outline.push_back({u, top(u)});
    torn_edge(outline, length, 0, kD, 5, 31);
    for (double u = length - 3; u >= 0; u -= 3) outline.push_back({u, bottom(u)});
    const Polygon tube = f.world(outline);

    // Both rims go down before either paint, so the tube's paint covers the fin's rim at the root
    // and no dark line separates the two.
    for (const Polygon* p : {&fin, &tube}) fill(img, *p, pal::outline, {.grow = kLine});
    // This x is in picture pixels, not in the section's frame, so the colour change stays put if
    // the frame is moved.
    fill(img, fin, [](double x, double) { return x > 48 ? pal::navy_light : pal::navy; });
    const Vec2 sun = f.world(Vec2{19, -20});
    fill(img, ellipse(sun.x, sun.y, 6.5, 6.5, 32), pal::orange, {.clip = &fin});
    fill(img, ellipse(sun.x, sun.y, 4, 4, 32), pal::flame_yellow, {.clip = &fin});
    fill(img, tube, scorched(f, length, false, true, top, bottom));
    windows(img, f, 44, length - 14, 0.39 * kD, 7);
    fill(img, tailplane, pal::outline, {.grow = kLine});
    fill(img, tailplane, pal::white_shade);
}

void mid_section(Image& img) {
    const Frame f{{146, 176}, 7.0};
    const double length = 112;
    const auto top = [](double) { return 0.0; };
    const auto bottom = [](double) { return kD; };
    Polygon tube;
    // The left break runs upward and the right one downward, so the points go round the tube in
    // one direction. With both running down, the outline would cross itself.
    torn_edge(tube, 0, kD, 0, 5, 41);
    torn_edge(tube, length, 0, kD, 5, 43);
    tube = f.world(tube);
    fill(img, tube, pal::outline, {.grow = kLine});
    fill(img, tube, scorched(f, length, true, true, top, bottom));
    windows(img, f, 12, length - 10, 0.39 * kD, 9);
    // A door left half open.
    const Polygon door = f.world(Polygon{{58, 2}, {65, 2}, {66, 17}, {59, 17}});
    fill(img, door, rgb(26, 34, 56, 110), {.stroke = 1.0});
}

void nose_section(Image& img) {
    const Frame f{{280, 165}, -9.0};
    const double length = 104;
    const auto top = [=](double u) {
        // Clamping s keeps the root real for points beyond the tip, and makes the roof flat until
        // u = 64.
        const double s = std::clamp((u - (length - 40)) / 40, 0.0, 1.0);
        return 0.6 * kD - 0.6 * kD * std::sqrt(1 - s * s);
    };
    const auto bottom = [=](double u) {
        const double s = std::clamp((u - (length - 28)) / 28, 0.0, 1.0);
        return 0.6 * kD + 0.4 * kD * std::sqrt(1 - s * s);
    };
    Polygon tube;
    torn_edge(tube, 0, kD, 0, 5, 51);
    for (double u = 3; u <= length; u += 2) tube.push_back({u, top(u)});
    // Starts at u = length, where roof and belly both give 13.2, so this pass also adds the tip
    // that the steps of the first loop miss.
    for (double u = length; u >= 3; u -= 2) tube.push_back({u, bottom(u)});
    tube = f.world(tube);
    fill(img, tube, pal::outline, {.grow = kLine});
    fill(img, tube, scorched(f, length, true, false, top, bottom));
    windows(img, f, 14, length - 36, 0.39 * kD, 11);
    // Cockpit glass, one pane cracked out.
    for (const double u : {length - 30.0, length - 22.0, length - 14.5}) {
        const Polygon pane =
            f.world(Polygon{{u, top(u + 3) + 2.2}, {u + 6, top(u + 6) + 2.2}, {u + 6, 0.4 * kD}, {u, 0.42 * kD}});
        fill(img, pane, pal::outline, {.grow = 0.6});
        fill(img, pane, u > length - 16 ? pal::soot : pal::window);
    }
}

void engine(Image& img) {
    const Frame f{{188, 182}, -5.0};
    const Polygon nacelle =
        f.world(Polygon{{0, 2}, {6, 0}, {26, 0}, {34, 3}, {40, 7}, {34, 11}, {26, 14}, {6, 14}, {0, 12}});
    fill(img, nacelle, pal::outline, {.grow = kLine});
    fill(img, nacelle, [f](double x, double y) {
        const Vec2 l = f.local(x, y);
        if (l.x > 30) return pal::metal_dark;
        if (l.x < 2.5) return pal::metal;
        if (l.x > 6 && l.x < 10) return pal::navy;
        return l.y < 5 ? pal::white : l.y < 10 ? pal::belly : pal::belly_dark;
    });
}

void wing(Image& img) {
    const Frame f{{186, 186}, 30.0};
    // Torn off at the root and propped up on the wreckage, tip to the sky.
    Polygon w;
    torn_edge(w, 0, 12, 0, 3, 61);
    w.push_back({70, -9});
    w.push_back({122, -20});
    w.push_back({128, -18});
    w.push_back({118, -12});
    w.push_back({44, 11});
    w = f.world(w);
    fill(img, w, pal::outline, {.grow = kLine});
    fill(img, w, [f](double x, double y) {
        const Vec2 l = f.local(x, y);
        // The leading edge taken as a straight line from (0, 0) to the outline's corner at (122,
        // -20); the 3 units below it are painted light.
        const double le = -l.x * (20.0 / 122.0);
        if (l.y < le + 3) return rgb(226, 230, 238);
        // A straight line from the root to the corner at (118, -12). The outline bulges below it
        // at (44, 11), where te is only about 2.7, so the dark strip is widest there.
        const double te = 11.5 - l.x * (23.5 / 118.0);
        if (l.y > te - 4) return pal::belly_dark;
        // Tested after both edge strips, so soot covers only the surface between them, to a ragged
        // limit of 14 to 20 units from the root.
        if (l.x < 14 + 6 * hash01(static_cast<int>(l.y / 3), 0, 3)) return pal::soot;
        return pal::belly;
    });
    // Flap hinge lines.
    for (const double u : {52.0, 84.0}) {
        const Vec2 a = f.world(Vec2{u, 11.5 - u * (23.5 / 118.0) - 4});
        const Vec2 b = f.world(Vec2{u + 2, 11.5 - (u + 2) * (23.5 / 118.0)});
        fill(img, Polygon{a, {a.x + 1, a.y}, {b.x + 1, b.y}, b}, pal::metal_dark);
    }
}

struct Puff {
    double x, y, r;
};

// A plume of puffs growing and drifting left as it rises, thinning out.
std::vector<Puff> plume(double x, double y, double height, double size, std::uint32_t seed) {
    Rng rng(seed);
    std::vector<Puff> puffs;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        // Braces evaluate the random draws from left to right, so a seed gives the same plume each
        // time. The drift grows with t squared: a puff halfway up has moved 15 pixels left, the
        // last one 60, before jitter.
        puffs.push_back({x - 60.0 * t * t + rng.uniform(-6, 6), y - t * height + rng.uniform(-3, 3),
                         size * (0.35 + 0.9 * t) * rng.uniform(0.8, 1.2)});
    }
    return puffs;
}

double smoke_field(const std::vector<Puff>& puffs, double x, double y) {
    double d = 1e9;
    // Distance to the merged outline, negative inside. Dividing by 0.9 flattens each puff a
    // little, and the smooth minimum fuses neighbours without creases. An empty list leaves 1e9,
    // which counts as far outside.
    for (const Puff& p : puffs) d = smooth_min(d, std::hypot(x - p.x, (y - p.y) / 0.9) - p.r, 5.0);
    return d;
}

// The smoke is painted as one soft body: dark and dense near the fires,
// paler and thinner higher up, lit along its upper left edges.
void smoke(Image& img, const std::vector<Puff>& puffs, double ground) {
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            const double x = px + 0.5;
            const double y = py + 0.5;
            const double d = smoke_field(puffs, x, y);
            // Opacity fades from none at d = 1 to full at d = -2, so d = -0.5 gives one half.
            const double edge = std::clamp((1.0 - d) / 3.0, 0.0, 1.0);
            if (edge <= 0) continue;
            const double t = std::clamp((ground - y) / ground, 0.0, 1.0);
            // Looks 5 pixels left and up: if the smoke has ended or nearly ended there, this pixel
            // is on the lit side.
            const double lit = smoke_field(puffs, x - 5.0, y - 5.0) > -1.0 ? 0.3 : 0.0;
            Rgba c = mix(mix(pal::smoke_dark, pal::smoke_light, 0.85 * t), rgb(196, 194, 192), lit);
            // Full-edge alpha falls from 245 at ground level to 120 at the top of the picture.
            c.a = static_cast<std::uint8_t>(std::lround(edge * (245.0 - 125.0 * t)));
            img.blend(px, py, c);
        }
}

// One tongue of flame: red outside, yellow inside, leaning with the wind.
void flame(Image& img, double x, double base, double w, double h, double phase) {
    const Rgba layers[] = {pal::flame_red, pal::flame_orange, pal::flame_yellow, pal::flame_white};
    const double sizes[] = {1.0, 0.74, 0.48, 0.24};
    for (int k = 0; k < 4; ++k) {
        const double lw = w * sizes[k];
        // Inner layers shrink less in height than in width: the innermost has 0.24 of the width
        // but about 0.51 of the height.
        const double lh = h * (0.35 + 0.65 * sizes[k]);
        Polygon p;
        const int n = 16;
        for (int i = 0; i <= n; ++i) {  // left side, bottom to top
            const double t = static_cast<double>(i) / n;
            const double half = 0.5 * lw * std::sqrt(1 - t) * (1 + 0.18 * std::sin(t * 9 + phase));
            // The lean uses the full h in each layer, so all four tips shift left equally, by 7
            // pixels when h is 40.
            p.push_back({x - half - 7.0 * t * t * h / 40, base - t * lh});
        }
        // Begins at n - 1 because the width is zero at the tip and the left side has already
        // placed that point. The different sine keeps the sides from mirroring each other.
        for (int i = n - 1; i >= 0; --i) {
            const double t = static_cast<double>(i) / n;
            const double half = 0.5 * lw * std::sqrt(1 - t) * (1 + 0.18 * std::sin(t * 7 + phase + 1.3));
            p.push_back({x + half - 7.0 * t * t * h / 40, base - t * lh});
        }
        fill(img, p, layers[k]);
    }
}

void fire(Image& img, double x, double base, double size, double phase) {
    // The two shorter side tongues come first so that the tallest, in the middle, overlaps them;
    // the phase offsets give each its own outline.
    flame(img, x - size * 0.32, base, size * 0.42, size * 0.6, phase);
    flame(img, x + size * 0.3, base, size * 0.4, size * 0.7, phase + 2.0);
    flame(img, x, base + 1, size * 0.55, size, phase + 4.0);
}

void ground(Image& img) {
    Polygon mound;
    for (double x = 4; x <= kW - 4; x += 2) {
        // Tapers the mound to nothing over 24 pixels at either end; at x = 16 it has half its
        // height.
        const double edge = std::min({1.0, (x - 4) / 24, (kW - 4 - x) / 24});
        const double h = (8.0 + 2.5 * std::sin(x / 13) + 1.5 * std::sin(x / 5.3)) * edge;
        mound.push_back({x, kH - h});
    }
    mound.push_back({kW - 4.0, kH});
    mound.push_back({4.0, kH});
    fill(img, mound, [](double x, double y) {
        const double n = hash01(static_cast<int>(x / 2), static_cast<int>(y / 2), 17);
        return n < 0.3 ? pal::soot : n < 0.8 ? pal::earth_dark : pal::earth;
    });
    // Scattered bits of the aircraft.
    Rng rng(88);
    const Rgba bits[] = {pal::white_shade, pal::belly, pal::metal_dark, pal::navy, pal::soot};
    for (int i = 0; i < 26; ++i) {
        // The draws share one generator, so adding, removing or reordering one changes the scraps
        // that follow.
        const double x = rng.uniform(14, kW - 14);
        const double y = kH - rng.uniform(3, 8);
        const double s = rng.uniform(1.5, 3.5);
        const Polygon bit = transformed(Polygon{{-s, -s * 0.5}, {s, -s * 0.8}, {s * 0.8, s * 0.6}, {-s * 0.7, s * 0.4}},
                                        {0, 0}, rng.uniform(0, 180), {x, y});
        fill(img, bit, pal::outline, {.grow = 0.6});
        // The limits are the first and last index of bits and must follow any change to that
        // array.
        fill(img, bit, bits[rng.range(0, 4)]);
    }
}

}  // namespace

Image draw_crash() {
    Image img(kW, kH);
    std::vector<Puff> puffs = plume(238, 160, 110, 12, 3);
    // All plumes go into one list so that smoke_field merges them and each pixel is blended once;
    // separate calls would darken the overlaps.
    for (const auto& more : {plume(146, 168, 170, 22, 1), plume(278, 170, 175, 26, 2)})
        puffs.insert(puffs.end(), more.begin(), more.end());
    // Painted from back to front: the ground hides the lower edges of the wreck, and the fires
    // come last to burn in front of everything.
    smoke(img, puffs, 190);
    wing(img);
    tail_section(img);
    mid_section(img);
    nose_section(img);
    engine(img);
    ground(img);
    fire(img, 146, 197, 46, 0.0);
    fire(img, 278, 197, 54, 1.5);
    fire(img, 240, 166, 22, 3.0);
    fire(img, 336, 198, 16, 4.5);
    return img;
}

}  // namespace gen
