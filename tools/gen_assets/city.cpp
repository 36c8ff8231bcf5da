// The skyline shown near the airports: a far row of tall hazy towers and a
// near row of varied blocks, all with windows. Drawn at a fifth of the file
// size, so it is designed at that size and enlarged 5x; it repeats every 400 px.
#include <algorithm>
#include <vector>

#include "noise.h"
#include "palette.h"
#include "pictures.h"

namespace gen {

namespace {

constexpr int kW = 400;
constexpr int kH = 150;
constexpr int kScale = 5;
constexpr Rgba kHaze = rgb(150, 200, 236);

// The row picks values of both enums by casting random numbers, 0 to 3 for windows and 0 to 4 for
// roofs. A new enumerator needs its range widened there, and a changed order changes the skyline.
enum class Windows { grid, bands, columns, curtain };
enum class Roof { flat, antenna, stepped, tank, spire };

// Here x is the left edge and may, with w, reach past the picture's right side; h is measured up
// from the bottom row.
struct Building {
    int x, w, h;
    Rgba wall;
    Windows windows;
    Roof roof;
};

class City {
   public:
    City() : img_(kW, kH) {}

    // Painted back to front, so the near row covers the far one and the street covers the near
    // row's foot. Both rows draw from one generator with a fixed seed: the picture is the same on
    // each run, but one more random draw in the far row changes the whole near row.
    Image render() {
        Rng rng(4004);
        row(rng, /*far=*/true);
        row(rng, /*far=*/false);
        street();
        return img_.scaled_up(kScale);
    }

   private:
    // Wrapping x lets a shape that crosses one side go on at the other, which makes the picture
    // repeat without a seam. Drawing that bypasses this would lose it; y is not wrapped.
    void put(int x, int y, Rgba c) { img_.set(wrap(x, kW), y, c); }
    void box(int x, int y, int w, int h, Rgba c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) put(i, j, c);
    }

    // Chooses the whole row first and paints it afterwards, so the random draws made while
    // painting roofs come after those for the layout.
    void row(Rng& rng, bool far) {
        const Rgba near_walls[] = {pal::concrete_light, rgb(214, 196, 160), rgb(170, 98, 76),  rgb(120, 138, 166),
                                   rgb(232, 232, 226),  rgb(196, 124, 88),  rgb(70, 102, 140), pal::concrete};
        std::vector<Building> row;
        int x = far ? rng.range(0, 12) : 0;
        while (x < kW) {
            Building b{};
            b.x = x;
            b.w = far ? rng.range(16, 30) : rng.range(14, 34);
            // With 370 columns filled and a width of 20, only 10 would remain, so the width
            // becomes 30. A block that would overshoot is cut in the same way, so the near row
            // ends exactly at column 400 and no block is narrower than 12.
            if (!far && kW - (x + b.w) < 12) b.w = kW - x;  // close the row at the seam
            b.h = far ? rng.range(78, 140) : rng.range(26, 96);
            const Rgba wall = near_walls[rng.range(0, 7)];
            b.wall = far ? mix(wall, kHaze, 0.5) : wall;
            b.windows = static_cast<Windows>(rng.range(0, 3));
            b.roof = static_cast<Roof>(rng.range(0, 4));
            row.push_back(b);
            x += b.w + (far ? rng.range(4, 22) : 0);
        }
        for (const Building& b : row) building(b, far, rng);
    }

    // Each layer covers part of the one before: the dark edge takes the last of the three shaded
    // columns, and the top edge crosses them all. Windows start four rows down to stay clear of
    // it.
    void building(const Building& b, bool far, Rng& rng) {
        const int top = kH - b.h;
        const Rgba light = mix(b.wall, rgb(255, 255, 255), 0.3);
        const Rgba shade = mix(b.wall, rgb(20, 30, 50), far ? 0.15 : 0.28);
        const Rgba edge = mix(b.wall, rgb(20, 30, 50), far ? 0.3 : 0.55);
        box(b.x, top, b.w, b.h, b.wall);
        box(b.x, top, 1, b.h, light);
        box(b.x + b.w - 3, top, 3, b.h, shade);
        box(b.x + b.w - 1, top, 1, b.h, edge);
        box(b.x, top, b.w, 2, edge);
        box(b.x + 1, top + 1, b.w - 2, 1, light);
        windows(b, top + 4, far);
        roof(b, top, far, rng);
    }

    // The colour comes from a hash of the position, not from the generator, so windows do not
    // disturb the sequence of random draws. The second hash uses coarser cells of 2 by 3 pixels,
    // so neighbouring pixels in a cell go dark together.
    Rgba glass_at(int x, int y, bool far, std::uint32_t seed) const {
        const double n = hash01(x, y, seed);
        Rgba c = n < 0.2 ? pal::glass_light : n < 0.75 ? pal::glass : pal::glass_dark;
        if (hash01(x / 2, y / 3, seed + 1) < 0.12) c = pal::glass_deep;
        return far ? mix(c, kHaze, 0.45) : c;
    }

    void windows(const Building& b, int y0, bool far) {
        const int x0 = b.x + 2;
        const int x1 = b.x + b.w - 4;  // the shaded side has no windows
        const int y1 = kH - 4;
        const auto seed = static_cast<std::uint32_t>(b.x * 31 + b.h);
        switch (b.windows) {
            case Windows::grid:
                // Only whole panes are drawn. For a block 20 wide at x = 0 the limits are 2 and
                // 16, giving panes at 3, 6, 9 and 12; one at 15 would run over.
                for (int y = y0; y + 2 <= y1; y += 4)
                    for (int x = x0 + 1; x + 2 <= x1; x += 3) box(x, y, 2, 2, glass_at(x, y, far, seed));
                break;
            case Windows::bands:
                for (int y = y0; y + 2 <= y1; y += 5) box(x0, y, x1 - x0, 2, glass_at(x0, y, far, seed));
                break;
            case Windows::columns:
                for (int x = x0 + 1; x + 1 <= x1; x += 3) box(x, y0, 2, y1 - y0, glass_at(x, y0, far, seed));
                break;
            case Windows::curtain:
                // The streak's sum is at least 2 - 1 = 1, so its remainder is never negative.
                // Floor lines follow the picture's rows, not the block's top, and so line up
                // between blocks; they also win over the streak.
                for (int y = y0 - 1; y < y1; ++y)
                    for (int x = x0; x < x1; ++x) {
                        // Sky reflected in glass: a diagonal streak of light.
                        const bool streak = ((x - b.x) + (y - y0)) % 23 < 3;
                        Rgba c = y % 6 == 0 ? pal::glass_dark : streak ? pal::glass_light : pal::glass;
                        put(x, y, far ? mix(c, kHaze, 0.45) : c);
                    }
                break;
        }
    }

    void roof(const Building& b, int top, bool far, Rng& rng) {
        const Rgba metal = far ? mix(pal::steel_dark, kHaze, 0.4) : pal::steel_dark;
        const int mid = b.x + b.w / 2;
        switch (b.roof) {
            case Roof::flat:
                box(b.x + 3, top - 2, 4, 2, metal);  // plant room
                break;
            case Roof::antenna: {
                // Keeps the mast inside the picture: a tower 140 high has its top at row 10, so a
                // mast of 14 is cut to 10.
                const int h = std::min(rng.range(6, 14), top);
                box(mid, top - h, 1, h, metal);
                put(mid, top - h, rgb(220, 50, 40));
                break;
            }
            case Roof::stepped: {
                const int w = b.w - 6;
                const int h = std::min(6, top);
                if (w > 4) {
                    box(b.x + 3, top - h, w, h, mix(b.wall, rgb(20, 30, 50), 0.12));
                    box(b.x + 3, top - h, w, 1, mix(b.wall, rgb(255, 255, 255), 0.3));
                    // Shades the step's last two columns: it starts at b.x + 3 and is w wide, so
                    // they begin at b.x + w + 1.
                    box(b.x + w + 1, top - h, 2, h, mix(b.wall, rgb(20, 30, 50), 0.35));
                }
                break;
            }
            case Roof::tank:
                box(b.x + 4, std::max(0, top - 5), 5, 3, far ? mix(rgb(150, 110, 80), kHaze, 0.4) : rgb(150, 110, 80));
                box(b.x + 5, top - 2, 1, 2, metal);
                box(b.x + 7, top - 2, 1, 2, metal);
                break;
            case Roof::spire: {
                const int h = std::min(10, top);
                for (int i = 0; i < h; ++i) {
                    // Narrows by a pixel on each side every three rows: 5 wide, then 3, then 1. In
                    // the tenth row 2 - 9 / 3 is -1, and without the lower limit the tip would
                    // have no width.
                    const int half = std::max(0, 2 - i / 3);
                    box(mid - half, top - 1 - i, 2 * half + 1, 1, metal);
                }
                break;
            }
        }
    }

    // Shop fronts, trees and a pavement along the foot of the near row.
    void street() {
        // Trees are placed by hash, so they stay put between runs, and those near either side wrap
        // round. The trunks end at row kH - 3, just above the pavement, so a tree never covers it.
        for (int x = 0; x < kW; ++x) {
            put(x, kH - 1, pal::concrete_dark);
            put(x, kH - 2, pal::concrete);
            if (hash01(x, 0, 77) < 0.12) {  // a small tree
                box(x - 2, kH - 8, 5, 4, pal::leaf);
                box(x - 1, kH - 9, 3, 1, pal::leaf);
                box(x - 1, kH - 8, 2, 1, pal::grass_dark);
                box(x + 1, kH - 5, 2, 1, pal::leaf_dark);
                box(x, kH - 4, 1, 2, pal::earth_dark);
            }
        }
    }

    Image img_;
};

}  // namespace

Image draw_city() { return City().render(); }

}  // namespace gen
