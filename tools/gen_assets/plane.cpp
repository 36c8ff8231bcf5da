// The airliner in side view, nose to the left. Drawn as smooth vector shapes
// with a dark outline so it still reads after the game shrinks it by 2.8.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "livery.h"
#include "palette.h"
#include "pictures.h"
#include "shapes.h"

namespace gen {

namespace {

constexpr double kGround = 0.8 * kPlaneHeight;     // row 108: the wheels stand on it
constexpr double kWheelLine = kGround + 1.0;       // bottom edge of that row
constexpr double kMainGearX = 0.56 * kPlaneWidth;  // 301.84: the pivot column
constexpr double kNoseGearX = 76.0;
constexpr double kOutline = 2.0;

// Fuselage profile: the nose is two quarter ellipses meeting at the tip,
// the cabin a straight tube, the tail cone sweeps up to the APU exhaust.
constexpr double kNoseTipX = 3.0;
constexpr double kNoseTipY = 70.0;
constexpr double kTop = 44.0;
constexpr double kBottom = 84.0;
constexpr double kTailX = 536.0;

double fuselage_top(double x) {
    if (x < 80.0) {
        const double u = std::clamp((80.0 - x) / 77.0, 0.0, 1.0);
        return kNoseTipY - 26.0 * std::sqrt(1.0 - u * u);
    }
    if (x <= 420.0) return kTop;
    const double t = std::clamp((x - 420.0) / (kTailX - 420.0), 0.0, 1.0);
    return kTop + 12.0 * std::pow(t, 1.6);
}

double fuselage_bottom(double x) {
    if (x < 60.0) {
        const double u = std::clamp((60.0 - x) / 57.0, 0.0, 1.0);
        return kNoseTipY + 14.0 * std::sqrt(1.0 - u * u);
    }
    if (x <= 360.0) return kBottom;
    const double t = std::clamp((x - 360.0) / (kTailX - 360.0), 0.0, 1.0);
    return kBottom - 18.0 * std::pow(t, 1.25);
}

Polygon fuselage_shape() {
    Polygon p;
    const double pi = std::numbers::pi;
    for (int i = 0; i <= 24; ++i) {  // upper nose, tip to crown
        const double a = pi - (pi / 2.0) * i / 24.0;
        p.push_back({80.0 + 77.0 * std::cos(a), kNoseTipY - 26.0 * std::sin(a)});
    }
    for (double x = 100.0; x < 420.0; x += 40.0) p.push_back({x, kTop});
    for (double x = 420.0; x <= kTailX; x += 4.0) p.push_back({x, fuselage_top(x)});
    for (double x = kTailX; x >= 360.0; x -= 4.0) p.push_back({x, fuselage_bottom(x)});
    for (double x = 330.0; x > 60.0; x -= 30.0) p.push_back({x, kBottom});
    for (int i = 0; i < 24; ++i) {  // lower nose, belly to tip
        const double a = (pi / 2.0) + (pi / 2.0) * i / 24.0;
        p.push_back({60.0 + 57.0 * std::cos(a), kNoseTipY + 14.0 * std::sin(a)});
    }
    return p;
}

// Livery bands by height within the tube (0 = crown, 1 = keel).
Rgba fuselage_paint(double x, double y) {
    const double top = fuselage_top(x);
    return livery((y - top) / std::max(1.0, fuselage_bottom(x) - top));
}

Polygon fin_shape() { return {{396, 46}, {418, 42}, {436, 35}, {494, 4}, {527, 3}, {529, 22}, {534, 56}, {420, 50}}; }

Rgba fin_paint(double x, double y) {
    // Lit leading edge, darker toward the rudder.
    const double d = x - (494.0 - (y - 4.0) * (58.0 / 31.0));
    if (d < 4.0) return pal::navy_light;
    if (x > 520.0 - (y - 4.0) * 0.05 && y < 40.0) return pal::navy_dark;
    return pal::navy;
}

Polygon tailplane_shape() { return {{464, 61}, {496, 56.5}, {520, 53}, {536, 52}, {533, 57}, {500, 62.5}, {478, 65}}; }

Polygon wing_shape() {
    return {{224, 80},   {262, 77},   {330, 71},   {394, 64},   {405, 63.5},
            {403, 66.5}, {348, 78.5}, {312, 83.5}, {252, 85.5}, {230, 84.5}};
}

Polygon fairing_shape() { return ellipse(292.0, 84.0, 72.0, 7.0, 72); }

Polygon nacelle_shape() {
    return {{187, 76.5},  {198, 74.5},  {222, 74.5}, {240, 76},   {251, 79},   {253, 81},
            {262, 83.5},  {271, 88},    {262, 92.5}, {253, 95},   {250, 97.5}, {240, 100},
            {222, 101.5}, {198, 101.5}, {187, 99.5}, {184.5, 94}, {184, 88},   {184.5, 82}};
}

Polygon pylon_shape() { return {{212, 77}, {252, 76}, {286, 72.5}, {290, 75.5}, {254, 82}, {222, 81}}; }

Rgba nacelle_paint(double x, double y) {
    if (x > 251.0) return y < 88.0 ? pal::metal : pal::metal_dark;  // core and exhaust plug
    if (x < 190.5) return pal::metal;                               // inlet lip
    if (x > 196.0 && x < 203.0) return pal::navy;                   // painted band
    const double v = (y - 74.5) / 27.0;
    if (v < 0.2) return pal::white;
    if (v < 0.62) return rgb(232, 236, 242);
    if (v < 0.85) return pal::belly;
    return pal::belly_dark;
}

Rgba wing_paint(double x, double y) {
    // Leading edge catches the light, flaps along the trailing edge are darker.
    const double le = 80.0 - (x - 224.0) * (16.5 / 181.0);
    if (y < le + 2.2) return rgb(226, 230, 238);
    const double te = 84.5 - (x - 230.0) * (18.0 / 173.0);
    if (y > te - 2.4) return pal::belly_dark;
    return pal::belly;
}

void fill_outlined(Image& img, const Polygon& p, const Paint& paint, double outline = kOutline) {
    fill(img, p, pal::outline, {.grow = outline, .max_y = kWheelLine});
    fill(img, p, paint, {.max_y = kWheelLine});
}

void fill_outlined(Image& img, const Polygon& p, Rgba colour, double outline = kOutline) {
    fill_outlined(
        img, p, [colour](double, double) { return colour; }, outline);
}

// A tyre flattened where it meets the ground, with its hub.
void wheel(Image& img, double cx, double r) {
    const double cy = kWheelLine - r + 0.6;
    fill(img, ellipse(cx, cy, r, r, 48), pal::outline, {.grow = 1.2, .max_y = kWheelLine});
    fill(img, ellipse(cx, cy, r, r, 48),
         [cx, cy, r](double x, double y) {
             // A little light on the upper left of the tread.
             return (x - cx) + (y - cy) < -0.9 * r ? pal::tyre_light : pal::tyre;
         },
         {.max_y = kWheelLine});
    fill(img, ellipse(cx, cy, r * 0.48, r * 0.48, 32), pal::metal);
    fill(img, ellipse(cx, cy, r * 0.18, r * 0.18, 16), pal::metal_dark);
}

void main_gear(Image& img) {
    const double x = kMainGearX;
    fill_outlined(img, {{x - 9.0, 86}, {x - 7.0, 86}, {x + 1.0, 97}, {x - 1.0, 98}}, pal::metal_dark, 1.2);
    fill_outlined(img, rect(x - 2.0, 80, x + 2.0, 99), pal::metal, 1.4);
    fill_outlined(img, rect(x - 12.0, 97.6, x + 12.0, 101.0), pal::metal_dark, 1.2);
    wheel(img, x - 9.6, 8.8);
    wheel(img, x + 9.6, 8.8);
    fill(img, rect(x - 1.2, 82, x + 1.2, 95), rgb(186, 192, 202));                               // shiny oleo
    fill_outlined(img, {{x + 6, 86}, {x + 9, 86}, {x + 10, 96}, {x + 7, 96}}, pal::belly, 1.2);  // door
}

void nose_gear(Image& img) {
    const double x = kNoseGearX;
    fill_outlined(img, rect(x - 1.6, 80, x + 1.6, 101), pal::metal, 1.4);
    fill(img, rect(x - 0.7, 84, x + 0.7, 97), rgb(186, 192, 202));
    wheel(img, x, 7.4);
    fill_outlined(img, {{x + 5, 84}, {x + 7.5, 84}, {x + 8, 93}, {x + 5.5, 93}}, pal::belly, 1.2);
}

// Closed gear doors: faint seams on the belly.
void gear_doors_closed(Image& img) {
    const Rgba seam = rgb(26, 34, 56, 90);
    fill(img, rect(kNoseGearX - 7, 83.2, kNoseGearX + 9, 84.2), seam);
    fill(img, rect(kMainGearX - 14, 90.0, kMainGearX + 14, 91.0), seam);
    fill(img, rect(kMainGearX - 14, 86.0, kMainGearX - 13, 91.0), seam);
    fill(img, rect(kMainGearX + 13, 86.0, kMainGearX + 14, 91.0), seam);
}

constexpr double kDoors[] = {60.0, 145.0, 348.0, 400.0, 452.0};

void cabin(Image& img) {
    const Rgba seam = rgb(26, 34, 56, 80);
    for (double dx : kDoors) {
        const double top = fuselage_top(dx) + 4.0;
        const Polygon door = {{dx - 5, top + 1.5},  {dx - 3.5, top},      {dx + 3.5, top},      {dx + 5, top + 1.5},
                              {dx + 5, top + 25.5}, {dx + 3.5, top + 27}, {dx - 3.5, top + 27}, {dx - 5, top + 25.5}};
        fill(img, door, seam, {.stroke = 1.0});
        fill(img, ellipse(dx, 58.5, 1.6, 2.4, 16), pal::window);
    }
    for (double x = 78.0; x < 446.0; x += 7.0) {
        const bool near_door =
            std::any_of(std::begin(kDoors), std::end(kDoors), [x](double d) { return std::abs(d - x) < 9.0; });
        if (near_door) continue;
        const double cy = 58.3 + (fuselage_top(x) - kTop) * 0.5;
        fill(img, ellipse(x, cy, 1.8, 2.9, 16), pal::window);
        fill(img, ellipse(x - 0.5, cy - 1.0, 0.7, 0.9, 8), pal::glass_glint);
    }
}

void cockpit(Image& img) {
    const auto upper = [](double x) { return fuselage_top(x) + 4.2; };
    const auto lower = [](double x) { return 61.0 - (x - 18.0) * 0.11; };
    const double panes[][2] = {{19.0, 29.0}, {31.0, 41.0}, {43.0, 52.0}};
    for (const auto& pane : panes) {
        const Polygon p = band(pane[0], pane[1], upper, lower, 8);
        fill(img, p, pal::outline, {.grow = 0.7});
        fill(img, p, [](double x, double y) {
            // Sky glint across the upper part of the glass.
            return (y - fuselage_top(x)) < 6.2 ? pal::glass_glint : pal::window;
        });
    }
}

void tail_emblem(Image& img) {
    const Polygon fin = fin_shape();
    fill(img, ellipse(507.0, 22.0, 9.5, 9.5, 48), pal::orange, {.clip = &fin});
    fill(img, ellipse(507.0, 22.0, 6.0, 6.0, 48), pal::flame_yellow, {.clip = &fin});
    // A navy swoosh through the sun.
    fill(img, {{494, 30}, {506, 22}, {522, 16}, {522, 19.5}, {507, 25.5}, {495, 32}}, pal::navy, {.clip = &fin});
    // Cheat line carried up the tail.
    fill(img, {{436, 35}, {494, 4}, {500, 4}, {441, 36}}, pal::orange, {.clip = &fin});
}

}  // namespace

Image draw_plane(bool gear_down) {
    Image img(kPlaneWidth, kPlaneHeight);
    const Polygon fuselage = fuselage_shape();
    const Polygon fin = fin_shape();
    const Polygon fairing = fairing_shape();

    // One outline around the body so the fin and fairing blend into it.
    for (const Polygon* p : {&fin, &fuselage, &fairing})
        fill(img, *p, pal::outline, {.grow = kOutline, .max_y = kWheelLine});
    fill(img, fin, fin_paint);
    tail_emblem(img);
    fill(img, fuselage, fuselage_paint);
    fill(img, fairing, [](double, double y) { return y < 86.5 ? pal::belly : pal::belly_dark; });
    fill(img, rect(kTailX - 2.5, 57, kTailX + 1, 65), pal::metal_dark, {.clip = &fuselage});  // APU exhaust

    cabin(img);
    cockpit(img);

    if (gear_down) {
        nose_gear(img);
        main_gear(img);
    } else {
        gear_doors_closed(img);
    }

    fill_outlined(img, wing_shape(), wing_paint);
    fill_outlined(img, pylon_shape(), pal::belly);
    fill_outlined(img, nacelle_shape(), nacelle_paint);
    fill(img, ellipse(190.5, 88.0, 1.2, 12.5, 24), pal::metal_dark);  // seam behind the lip
    fill(img, rect(228.0, 75.5, 229.0, 100.5), rgb(26, 34, 56, 70));  // cowl seam
    fill_outlined(img, tailplane_shape(), [](double, double y) { return y < 59.0 ? pal::white : pal::belly; });

    // Anti-collision beacons.
    fill(img, ellipse(262.0, 42.8, 2.2, 1.4, 16), rgb(222, 40, 40));
    fill(img, ellipse(150.0, 85.4, 2.0, 1.2, 16), rgb(222, 40, 40));
    return img;
}

}  // namespace gen
