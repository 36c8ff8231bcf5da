#include "render/scenery.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/image.h"
#include "render/primitives.h"
#include "world/rounding.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr double DASH_LENGTH = 15;
constexpr double MARKING_HEIGHT = 0.5;
constexpr int STRIPE_PAIRS = 5;
// The terminal stands after the start of the first runway, before the end of the others.
constexpr double FIRST_TERMINAL_OFFSET = 100;
constexpr double TERMINAL_BEFORE_END = 300;

}  // namespace

void draw_airports(Canvas& canvas, const View& view, double H, const Sprite& airport_image, Band band) {
    const double apron_top = RUNWAY_HEIGHT * 3 / 4;
    const double band_height = 2 * RUNWAY_HEIGHT;
    const auto dashes = round_half_even(RUNWAY_LENGTH / DASH_LENGTH / 2);
    for (std::size_t k = 0; k < AIRPORTS.size(); ++k) {
        const double a = AIRPORTS[k];
        const double terminal_x =
            k == 0 ? a + FIRST_TERMINAL_OFFSET : a + RUNWAY_LENGTH - TERMINAL_BEFORE_END;
        draw_sprite(canvas, view, H, airport_image, terminal_x, apron_top, band);

        draw_surface(canvas, view, H, a - CITY_EXTENSION, apron_top,
                     RUNWAY_LENGTH + 40 + 4 * CITY_EXTENSION, band_height, APRON_COLOR, false, band);
        draw_surface(canvas, view, H, a, apron_top, RUNWAY_LENGTH + 40, band_height, SHOULDER_COLOR, false, band);
        draw_surface(canvas, view, H, a, RUNWAY_HEIGHT / 2, RUNWAY_LENGTH, band_height, grey, false, band);

        for (std::int64_t i = 0; i < dashes; ++i)
            draw_surface(canvas, view, H, a + 2 * DASH_LENGTH * static_cast<double>(i) + 2,
                         MARKING_HEIGHT / 2, DASH_LENGTH, MARKING_HEIGHT, yellow, false, band);

        for (int j = 0; j < STRIPE_PAIRS; ++j) {
            const double top = RUNWAY_HEIGHT / 2 - 2 * j - 0.25;
            draw_surface(canvas, view, H, a + 2, top, MARKINGS_LENGTH / 2, MARKING_HEIGHT, yellow, false, band);
            draw_surface(canvas, view, H, a + RUNWAY_LENGTH - MARKINGS_LENGTH, top,
                         MARKINGS_LENGTH / 2 - 2, MARKING_HEIGHT, yellow, false, band);
        }
    }
}

void draw_shadow(Canvas& canvas, const View& view, double W, double H, const Plane& plane, Band band) {
    if (plane.crashed) return;
    const auto [left, right] = view.position_range_screen;
    const double shadow_start = left + (plane.x / W) * (right - left) + 0.05 * plane.length;
    const double shadow_length = 0.9 * plane.length * std::cos(plane.pitch * std::numbers::pi / 180);
    draw_surface(canvas, view, H, shadow_start, 0.15, shadow_length, 0.3, SHADOW_COLOR, true, band);
}

CloudShape cloud_shape(const Sprite& picture) {
    SDL_Surface* s = picture.surface;
    const int w = picture.w;
    const int h = picture.h;
    auto alpha = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        Uint8 r, g, b, a;
        SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
        return a;
    };
    CloudShape shape{{0, 0, 0, 0}, {0, 0, 0, 0}};
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    // Largest all-opaque rectangle: per line, the opaque run reaching up
    // from each column, then the largest rectangle under that skyline.
    std::vector<int> up(static_cast<std::size_t>(w), 0);
    std::vector<int> stack;
    long best = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Uint8 a = alpha(x, y);
            if (a != SDL_ALPHA_TRANSPARENT) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
            up[static_cast<std::size_t>(x)] = a == SDL_ALPHA_OPAQUE ? up[static_cast<std::size_t>(x)] + 1 : 0;
        }
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int height = x < w ? up[static_cast<std::size_t>(x)] : 0;
            while (!stack.empty() && up[static_cast<std::size_t>(stack.back())] >= height) {
                const int top = up[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(top) * (x - left);
                if (area > best) {
                    best = area;
                    shape.opaque = {left, y + 1 - top, x - left, top};
                }
            }
            stack.push_back(x);
        }
    }
    SDL_UnlockSurface(s);
    if (x1 > x0) shape.content = {x0, y0, x1 - x0, y1 - y0};
    return shape;
}

namespace {

constexpr int TILE = 16;  // px, side of a square of the covered map

// The covered map: one bit per tile, a line of 64-bit words per tile row.
struct TileMap {
    std::vector<std::uint64_t>& bits;
    int columns;
    int rows;
    int words;  // per tile row

    // Whether every tile the rectangle touches is covered.
    bool all_covered(const SDL_Rect& r) const {
        const int c0 = r.x / TILE, c1 = (r.x + r.w - 1) / TILE;
        for (int row = r.y / TILE; row <= (r.y + r.h - 1) / TILE; ++row) {
            const std::uint64_t* line = &bits[static_cast<std::size_t>(row * words)];
            // Word by word, each masked to the columns it holds of c0 to c1.
            for (int word = c0 / 64; word <= c1 / 64; ++word) {
                const int from = std::max(c0, word * 64) - word * 64;
                const int to = std::min(c1, word * 64 + 63) - word * 64;
                const std::uint64_t mask = (to == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (to + 1)) - 1) &
                                           ~((std::uint64_t{1} << from) - 1);
                if ((line[word] & mask) != mask) return false;
            }
        }
        return true;
    }

    // Covers each tile whose part inside the frame lies within the rectangle.
    void cover(const SDL_Rect& r, int W, int H) {
        const int c0 = (std::max(r.x, 0) + TILE - 1) / TILE;
        const int r0 = (std::max(r.y, 0) + TILE - 1) / TILE;
        for (int row = r0; row < rows && std::min((row + 1) * TILE, H) <= r.y + r.h; ++row)
            for (int c = c0; c < columns && std::min((c + 1) * TILE, W) <= r.x + r.w; ++c)
                bits[static_cast<std::size_t>(row * words + c / 64)] |= std::uint64_t{1} << (c % 64);
    }
};

}  // namespace

void choose_clouds(CloudsToDraw& chosen, const View& view, double W, double H, const CloudField& clouds,
                   const CloudPictures& pictures, const CloudShapes& shapes, int cloud_width) {
    chosen.placed.clear();
    // A cloud shows when its left edge is at most its own width left of the
    // view: ask the index for the widest cloud's reach, then test each.
    const double widest = MAX_CLOUD_STRETCH * cloud_width * view.pixel_to_length;
    clouds_between(clouds, std::floor(view.position_range_screen.first - widest) - 1,
                   std::ceil(view.position_range_screen.second) + 1, chosen.found, chosen.scratch);

    const int frame_w = static_cast<int>(W);
    const int frame_h = static_cast<int>(H);
    TileMap map{chosen.covered, (frame_w + TILE - 1) / TILE, (frame_h + TILE - 1) / TILE, 0};
    map.words = (map.columns + 63) / 64;
    chosen.covered.assign(static_cast<std::size_t>(map.rows * map.words), 0);
    const SDL_Rect frame{0, 0, frame_w, frame_h};

    // Newest first, so each cloud is tested against everything drawn over it.
    for (auto e = chosen.found.rbegin(); e != chosen.found.rend(); ++e) {
        const Cloud& c = (*e)->cloud;
        const std::size_t k = static_cast<std::size_t>(stretch_index(c.stretch_w, c.stretch_h));
        const Sprite& picture = *pictures[k];
        int x = 0;
        int y = 0;
        if (!sprite_place(view, H, picture, static_cast<double>(c.position), static_cast<double>(c.altitude), x, y))
            continue;
        const CloudShape& shape = shapes[k];
        const SDL_Rect content{x + shape.content.x, y + shape.content.y, shape.content.w, shape.content.h};
        SDL_Rect shown;
        if (!SDL_IntersectRect(&content, &frame, &shown) || map.all_covered(shown)) continue;
        chosen.placed.push_back({k, x, y});
        map.cover(SDL_Rect{x + shape.opaque.x, y + shape.opaque.y, shape.opaque.w, shape.opaque.h}, frame_w, frame_h);
    }
    std::reverse(chosen.placed.begin(), chosen.placed.end());
}

void draw_clouds(Canvas& canvas, const CloudsToDraw& chosen, const CloudPictures& pictures, Band band) {
    for (const CloudsToDraw::Placed& p : chosen.placed) {
        const Sprite& picture = *pictures[p.picture];
        blit_clipped(canvas, picture.surface, SDL_Rect{0, 0, picture.w, picture.h}, p.x, p.y, band);
    }
}
