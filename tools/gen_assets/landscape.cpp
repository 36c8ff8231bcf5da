// The countryside strip behind the airports: rolling hills with a patchwork
// of fields, hedges and woods. Sixteen copies of it are stacked at different
// heights, so its top is wavy but never low, and its crest is dark so each
// row stands out from the one behind. Drawn at a quarter of the file size,
// so it is designed at that size and enlarged 4x; it repeats every 400 px.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "noise.h"
#include "palette.h"
#include "pictures.h"

namespace gen {

namespace {

constexpr int kW = 400;
constexpr int kH = 260;
constexpr int kScale = 4;
constexpr double kTau = 2.0 * std::numbers::pi;

// Height of the open ground above the strip's bottom; whole waves per tile.
double hill_height(double x) {
    const double u = kTau * x / kW;
    return 216.0 + 17.0 * std::sin(u + 0.7) + 10.0 * std::sin(2.0 * u + 2.1) + 5.0 * std::sin(5.0 * u + 0.3) +
           2.0 * std::sin(11.0 * u + 1.0);
}

struct Crown {
    int x, y, r;
};

// Field bands, by depth below the crest; they flatten out toward the bottom.
// Band 0 is the open slope under the crest, the only part that the rows
// further back show; the fields lie below it.
constexpr std::array<int, 7> kBandDepth = {0, 56, 80, 108, 142, 186, 262};

class Landscape {
   public:
    Landscape() : img_(kW, kH) {
        double sum = 0;
        for (int x = 0; x < kW; ++x) {
            ground_[static_cast<std::size_t>(x)] = kH - static_cast<int>(std::lround(hill_height(x + 0.5)));
            sum += ground(x);
        }
        mean_ground_ = sum / kW;
        Rng rng(1501);
        for (std::size_t j = 0; j + 1 < kBandDepth.size(); ++j) {
            std::vector<int>& cuts = cuts_[j];
            int p = rng.range(0, 40);
            while (p < kW - 24) {
                cuts.push_back(p);
                p += rng.range(34, 96) + static_cast<int>(j) * 6;
            }
        }
    }

    Image render() {
        fields();
        hedges();
        woods();
        farms();
        ridge_trees();
        outline();
        return img_.scaled_up(kScale);
    }

   private:
    double band_line(std::size_t j, int x) const {
        const double f = std::min(1.0, kBandDepth[j] / 190.0);
        return ground(wrap(x, kW)) * (1.0 - f) + mean_ground_ * f + kBandDepth[j];
    }

    std::size_t band_of(int x, int y) const {
        std::size_t j = 0;
        while (j + 2 < kBandDepth.size() && y >= band_line(j + 1, x)) ++j;
        return j;
    }

    // Field boundaries lean a little, which reads as depth.
    int field_x(int x, int y, std::size_t j) const {
        return wrap(x - static_cast<int>((y - band_line(j, x)) * 0.35), kW);
    }

    int field_of(int x, int y, std::size_t j) const {
        const std::vector<int>& cuts = cuts_[j];
        const int fx = field_x(x, y, j);
        const int n = static_cast<int>(cuts.size());
        int k = 0;
        while (k < n && cuts[static_cast<std::size_t>(k)] <= fx) ++k;
        return k % n;
    }

    void fields() {
        for (int x = 0; x < kW; ++x)
            for (int y = ground(x); y < kH; ++y) {
                const std::size_t j = band_of(x, y);
                img_.set(x, y, field_colour(x, y, j, field_of(x, y, j)));
            }
    }

    // The slope under the crest: lit at the top, darker further down, in
    // bands that follow the skyline with a dithered seam between them.
    Rgba slope_colour(int x, int y) const {
        const Rgba tones[] = {pal::grass_sun, pal::grass_light, pal::grass, pal::grass_dark};
        const int depth_of_tone[] = {4, 14, 30, 1000};
        const int d = y - ground(x);
        int k = 0;
        while (d >= depth_of_tone[k]) ++k;
        // Checkerboard on the last row of a tone, mixing in the next one.
        if (k < 3 && d == depth_of_tone[k] - 1 && (x + y) % 2 == 0) ++k;
        Rgba c = tones[k];
        if (k >= 2 && hash01(x, y, 7) < 0.05) c = k == 2 ? pal::grass_light : pal::grass;
        return c;
    }

    Rgba field_colour(int x, int y, std::size_t j, int field) const {
        if (j == 0) return slope_colour(x, y);
        const double noise = hash01(x, y, 7);
        const double kind = hash01(field, static_cast<int>(j), 3);
        const int row = y - static_cast<int>(band_line(j, x));
        if (kind < 0.40) {  // meadow
            if (noise < 0.06) return pal::grass_light;
            return pal::grass;
        }
        if (kind < 0.58) {  // crop in rows
            return row % 3 == 1 ? pal::grass_dark : pal::grass;
        }
        if (kind < 0.70) {  // ripe grain
            if (row % 3 == 1) return pal::wheat_dark;
            return noise < 0.05 ? pal::grass_sun : pal::wheat;
        }
        if (kind < 0.84) {  // sunlit pasture
            return noise < 0.08 ? pal::grass : pal::grass_light;
        }
        // Pasture in shade.
        return noise < 0.07 ? pal::grass : pal::grass_dark;
    }

    void hedges() {
        for (int x = 0; x < kW; ++x)
            for (int y = ground(x) + 1; y < kH; ++y) {
                const std::size_t j = band_of(x, y);
                if (j == 0) continue;
                const bool band_edge = static_cast<int>(band_line(j, x)) == y;
                const int fx = field_x(x, y, j);
                const bool field_edge = std::find(cuts_[j].begin(), cuts_[j].end(), fx) != cuts_[j].end();
                if (band_edge || field_edge) img_.set(x, y, pal::leaf_dark);
            }
        // Trees along the hedges, bigger toward the front.
        for (std::size_t j = 1; j + 1 < kBandDepth.size(); ++j)
            for (int x = 0; x < kW; x += 3) {
                if (hash01(x, static_cast<int>(j), 11) > 0.12) continue;
                const int r = 2 + static_cast<int>(j) / 2;
                crown({x, static_cast<int>(band_line(j, x)) - r + 1, r});
            }
    }

    // A round tree top lit from the upper left; drawn on both sides of the seam.
    void crown(Crown c) {
        for (int dy = -c.r; dy <= c.r; ++dy)
            for (int dx = -c.r; dx <= c.r; ++dx) {
                if (dx * dx + dy * dy > c.r * c.r + c.r / 2) continue;
                Rgba colour = pal::leaf;
                if (dx + dy <= -c.r / 2 - 1 && dx * dx + dy * dy < c.r * c.r) colour = pal::grass_dark;
                if (dx + dy >= c.r - 1 || dy == c.r) colour = pal::leaf_dark;
                const int x = wrap(c.x + dx, kW);
                img_.set(x, c.y + dy, colour);
            }
    }

    void woods() {
        // A few fields in each lower band are woods: tree tops packed together.
        for (std::size_t j = 1; j + 1 < kBandDepth.size(); ++j) {
            const int r = 3 + static_cast<int>(j) / 2;
            std::vector<Crown> crowns;
            for (int x = 0; x < kW; x += r + 1)
                for (int y = 0; y < kH; y += r) {
                    const int jx = x + static_cast<int>(hash01(x, y, 21) * 3.0) - 1;
                    if (y < ground(wrap(jx, kW)) || band_of(jx, y) != j) continue;
                    const int field = field_of(jx, y, j);
                    if (hash01(field, static_cast<int>(j), 3) < 0.88) continue;
                    crowns.push_back({jx, y, r});
                }
            std::sort(crowns.begin(), crowns.end(), [](const Crown& a, const Crown& b) { return a.y < b.y; });
            for (const Crown& c : crowns) crown(c);
        }
    }

    void farms() {
        const int places[][2] = {{70, 74}, {236, 100}, {331, 150}};
        for (const auto& p : places) {
            const int x = p[0];
            const int y = static_cast<int>(band_line(0, x)) + p[1];
            const int w = 6 + p[1] / 30;
            const int h = 3 + p[1] / 40;
            img_.fill_rect(x, y - h, w, h, pal::concrete_light);
            img_.fill_rect(x + w - 2, y - h, 2, h, pal::concrete);
            img_.fill_rect(x + 1, y - h + 1, 1, 1, pal::glass_deep);
            img_.fill_rect(x + w / 2, y - 2, 1, 2, pal::steel_dark);
            for (int i = 0; i < h; ++i)  // pitched red roof
                img_.fill_rect(x - 1 + i, y - h - 1 - i, w + 2 - 2 * i, 1,
                               i == 0 ? rgb(150, 58, 44) : rgb(190, 78, 54));
        }
    }

    // Clumps of trees along the crest break up the skyline.
    void ridge_trees() {
        Rng rng(1502);
        std::vector<Crown> crowns;
        const int clumps[][2] = {{18, 26}, {95, 14}, {150, 36}, {242, 20}, {300, 10}, {352, 30}};
        for (const auto& c : clumps)
            for (int x = c[0]; x < c[0] + c[1]; x += rng.range(3, 5)) {
                const int r = rng.range(3, 5);
                const int cx = wrap(x, kW);
                crowns.push_back({cx, ground(cx) + rng.range(0, 2) - r / 2, r});
            }
        std::sort(crowns.begin(), crowns.end(), [](const Crown& a, const Crown& b) { return a.y < b.y; });
        for (const Crown& c : crowns) crown(c);
    }

    // A one-pixel dark line where the land meets the sky.
    void outline() {
        const Image before = img_;
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) {
                if (before.get(x, y).a == 0) continue;
                const bool edge = before.get(x, y - 1).a == 0 || before.get(wrap(x - 1, kW), y).a == 0 ||
                                  before.get(wrap(x + 1, kW), y).a == 0;
                if (edge) {
                    img_.set(x, y, pal::leaf_black);
                    // Below it a second, softer dark line: the crest band.
                    if (before.get(x, y + 1).a != 0 && before.get(x, y + 1) != pal::leaf_black)
                        img_.set(x, y + 1, pal::leaf_dark);
                }
            }
    }

    Image img_;
    // Height of the ground's top line in column x, 0 <= x < kW.
    int ground(int x) const { return ground_[static_cast<std::size_t>(x)]; }

    std::array<int, kW> ground_{};
    double mean_ground_ = 0;
    std::array<std::vector<int>, kBandDepth.size() - 1> cuts_;
};

}  // namespace

Image draw_landscape() { return Landscape().render(); }

}  // namespace gen
