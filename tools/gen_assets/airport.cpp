// The terminal: a long glass hall under a wave roof, a low wing, and the
// control tower with its glazed cab. The game shows it at a ninth of the file
// size, so it is designed at that size and enlarged 9x.
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "pictures.h"

namespace gen {

namespace {

constexpr int kW = 240;
constexpr int kH = 100;
constexpr int kScale = 9;
constexpr int kGround = kH - 1;  // last row: stands on the apron

// Three by five pixel letters.
struct Glyph {
    char c;
    const char* rows[5];
};
constexpr Glyph kFont[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
};

class Airport {
   public:
    Airport() : img_(kW, kH) {}

    Image render() {
        wing();
        tower();
        hall();
        return img_.scaled_up(kScale);
    }

   private:
    void box(int x, int y, int w, int h, Rgba c) { img_.fill_rect(x, y, w, h, c); }

    void text(const char* s, int x, int y, Rgba c) {
        for (; *s != '\0'; ++s, x += 4)
            for (const Glyph& g : kFont)
                if (g.c == *s)
                    for (int j = 0; j < 5; ++j)
                        for (int i = 0; i < 3; ++i)
                            if (g.rows[j][i] == '#') img_.set(x + i, y + j, c);
    }

    // Curtain wall: sky reflected in the glass, lighter high up, with mullions.
    void glass_wall(int x0, int y0, int x1, int y1, int bay, int floor) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const double t = static_cast<double>(y - y0) / (y1 - y0);
                Rgba c = t < 0.3 ? pal::glass_light : t < 0.7 ? pal::glass : pal::glass_dark;
                const int d = (x - x0) - 2 * (y - y0);  // sun glare runs diagonally
                if (((d % 41) + 41) % 41 < 5) c = t < 0.5 ? rgb(214, 242, 252) : pal::glass_light;
                if ((x - x0) % bay == 0 || (y - y0) % floor == floor - 1) c = pal::steel_dark;
                img_.set(x, y, c);
            }
    }

    void hall() {
        const int x0 = 4;
        const int x1 = 184;
        // Ground floor: glazed between concrete piers.
        box(x0, 84, x1 - x0, kH - 84, pal::concrete);
        for (int x = x0 + 3; x < x1 - 6; x += 12) {
            box(x + 3, 88, 8, kGround - 88, pal::glass_deep);
            box(x + 3, 88, 8, 2, pal::glass_dark);
            box(x + 7, 88, 1, kGround - 88, pal::steel_dark);
        }
        box(x0, kGround, x1 - x0, 1, pal::concrete_dark);
        // Entrance with canopy.
        box(84, 88, 24, kGround - 88, pal::glass);
        for (int x = 84; x <= 108; x += 6) box(x, 88, 1, kGround - 88, pal::steel_dark);
        box(88, 91, 16, kGround - 91, pal::glass_light);
        box(95, 91, 1, kGround - 91, pal::steel_dark);
        box(80, 86, 32, 2, pal::concrete_light);
        box(80, 87, 32, 1, pal::concrete_dark);
        // Fascia with the name.
        box(x0, 79, x1 - x0, 6, pal::navy);
        box(x0, 79, x1 - x0, 1, pal::navy_light);
        text("AIRPORT", 83, 80, pal::white);
        box(x0 + 6, 81, 2, 2, pal::orange);
        box(x1 - 8, 81, 2, 2, pal::orange);
        // Upper floor: the glass front.
        glass_wall(x0 + 2, 56, x1 - 2, 79, 7, 8);
        box(x0, 56, 2, 23, pal::concrete_light);
        box(x1 - 2, 56, 2, 23, pal::concrete_dark);
        roof(x0 - 3, x1 + 3);
    }

    static int roof_top(int x, int x0, int x1) {
        const double u = static_cast<double>(x - x0) / (x1 - x0);
        return 50 - static_cast<int>(std::lround(5.0 * std::sin(u * 3.14159265358979)));
    }

    // A shallow wave roof with a deep overhang.
    void roof(int x0, int x1) {
        for (int x = x0; x < x1; ++x) {
            const int top = roof_top(x, x0, x1);
            box(x, top, 1, 1, pal::white);
            box(x, top + 1, 1, 2, pal::concrete_light);
            box(x, top + 3, 1, 1, pal::concrete_dark);
            box(x, top + 4, 1, 56 - top - 4, pal::steel_dark);  // shade under the eaves
        }
        // Plant on the roof.
        for (const int px : {40, 132}) {
            const int base = std::min(roof_top(px, x0, x1), roof_top(px + 9, x0, x1));
            box(px, base - 3, 9, 3, pal::concrete);
            box(px, base - 3, 9, 1, pal::concrete_light);
            box(px + 8, base - 3, 1, 3, pal::concrete_dark);
        }
    }

    // The low block between the hall and the tower.
    void wing() {
        box(180, 74, 50, kH - 74, pal::concrete_light);
        box(180, 74, 50, 2, pal::concrete);
        box(229, 74, 1, kH - 74, pal::concrete_dark);
        for (int x = 186; x < 226; x += 5) {
            box(x, 79, 3, 5, pal::glass_dark);
            box(x, 79, 3, 1, pal::glass);
            box(x, 88, 3, 5, pal::glass_dark);
            box(x, 88, 3, 1, pal::glass);
        }
        box(180, kGround, 50, 1, pal::concrete_dark);
    }

    void tower() {
        const int cx = 214;
        // Shaft, lit on the left, with a stair window strip.
        box(cx - 6, 30, 12, kH - 30, pal::concrete_light);
        box(cx - 6, 30, 2, kH - 30, pal::white);
        box(cx + 3, 30, 3, kH - 30, pal::concrete);
        box(cx + 5, 30, 1, kH - 30, pal::concrete_dark);
        for (int y = 34; y < 72; y += 4) box(cx - 1, y, 2, 2, pal::glass_dark);
        // Floor below the cab, flaring out.
        box(cx - 9, 28, 18, 2, pal::concrete);
        box(cx - 11, 26, 22, 2, pal::concrete_light);
        box(cx - 11, 27, 22, 1, pal::concrete_dark);
        // Cab: glass leaning outward.
        for (int y = 14; y < 26; ++y) {
            const int half = 14 - (y - 14) / 4;
            for (int x = cx - half; x < cx + half; ++x) {
                Rgba c = y < 18 ? pal::glass : pal::glass_dark;
                if ((x + y) % 11 < 2) c = pal::glass_light;
                if ((x - cx + 14) % 5 == 0) c = pal::steel_dark;
                img_.set(x, y, c);
            }
        }
        box(cx - 15, 12, 30, 2, pal::steel_dark);
        box(cx - 14, 11, 28, 1, pal::concrete);
        box(cx - 10, 9, 20, 2, pal::steel_dark);
        // Radar and aerial.
        box(cx - 8, 6, 7, 1, pal::concrete_light);
        box(cx - 5, 7, 1, 2, pal::steel_dark);
        box(cx + 4, 1, 1, 8, pal::steel_dark);
        box(cx + 4, 0, 1, 1, rgb(222, 40, 40));
    }

    Image img_;
};

}  // namespace

Image draw_airport() { return Airport().render(); }

}  // namespace gen
