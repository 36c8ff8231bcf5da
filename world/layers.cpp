#include "world/layers.h"

#include <array>
#include <cmath>

#include "world/world.h"

namespace {

struct RowSetup {
    double speed;
    double altitude;
};

// Slowest and highest at the back; the listed heights are eighths of a metre.
constexpr std::array<RowSetup, 16> LANDSCAPE = {{
    {0.1, 1840 / 8.0},
    {0.14, 1350 / 8.0},
    {0.25, 1200 / 8.0},
    {0.27, 780 / 8.0},
    {0.3, 720 / 8.0},
    {0.35, 400 / 8.0},
    {0.4, 400 / 8.0},
    {0.45, 240 / 8.0},
    {0.5, 240 / 8.0},
    {0.55, 240 / 8.0},
    {0.6, 40 / 8.0},
    {0.65, 190 / 8.0},
    {0.7, 37 / 8.0},
    {0.75, 0 / 8.0},
    {0.8, 0 / 8.0},
    {0.85, -20 / 8.0},
}};

constexpr std::array<RowSetup, 3> CITY = {{{0.9, 1}, {0.95, 0}, {1, -1}}};

constexpr int LANDSCAPE_SPARE_TILES = 2;
constexpr int CITY_SPARE_TILES = 3;

// A wrapping row jumps back to its start-up place once tile 0 has moved this
// many tile widths left: the landscape's two spare tiles cover that travel.
constexpr double WRAP_TILES = 2;

// The city rows wait beyond the right edge while the view's right edge is in
// a band this long (m) that ends a city extension before a runway.
constexpr double ARRIVAL_BAND = 100;

template <std::size_t N>
ParallaxRows make_rows(const std::array<RowSetup, N>& setups, int tile_width, int tile_height, double W, int spare) {
    ParallaxRows rows;
    rows.tile_width = tile_width;
    rows.tile_height = tile_height;
    const int count = static_cast<int>(std::ceil(W / tile_width)) + spare;
    for (const RowSetup& setup : setups) {
        std::vector<double> tiles;
        tiles.reserve(static_cast<std::size_t>(count));
        for (int m = 0; m < count; ++m) tiles.push_back(static_cast<double>(m) * tile_width);
        rows.tiles_x.push_back(std::move(tiles));
        rows.parallax_speed.push_back(setup.speed);
        rows.altitude.push_back(setup.altitude);
    }
    return rows;
}

}  // namespace

ParallaxRows make_landscape_rows(int tile_width, int tile_height, double W) {
    return make_rows(LANDSCAPE, tile_width, tile_height, W, LANDSCAPE_SPARE_TILES);
}

ParallaxRows make_city_rows(int tile_width, int tile_height, double W) {
    return make_rows(CITY, tile_width, tile_height, W, CITY_SPARE_TILES);
}

void scroll_landscape(ParallaxRows& rows, double positional_change, double pixel_to_length) {
    const double w = rows.tile_width;
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i) {
        const double shift = rows.parallax_speed[i] * positional_change / pixel_to_length;
        auto& tiles = rows.tiles_x[i];
        for (std::size_t m = 0; m < tiles.size(); ++m) {
            tiles[m] -= shift;
            const double md = static_cast<double>(m);
            if (tiles[m] <= (md - WRAP_TILES) * w) tiles[m] = md * w;
        }
    }
}

CityZones city_zones(double position, double view_right, double city_tile_length_m) {
    CityZones zones;
    for (double a : AIRPORTS) {
        const double zone_end = a + RUNWAY_LENGTH + CITY_EXTENSION / 2 - city_tile_length_m;
        if (position > a - CITY_EXTENSION / 2 && position < zone_end) zones.close_to_airports = true;
        if (view_right > a - CITY_EXTENSION - ARRIVAL_BAND && view_right < a - CITY_EXTENSION)
            zones.arriving_to_airports = true;
    }
    return zones;
}

void scroll_city(ParallaxRows& rows, double positional_change, double pixel_to_length, const CityZones& zones,
                 double W) {
    const double w = rows.tile_width;
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i) {
        const double shift = rows.parallax_speed[i] * positional_change / pixel_to_length;
        auto& tiles = rows.tiles_x[i];
        for (std::size_t m = 0; m < tiles.size(); ++m) {
            const double md = static_cast<double>(m);
            tiles[m] -= shift;
            if (zones.close_to_airports && tiles[m] <= (md - WRAP_TILES) * w) tiles[m] = md * w;
            // Parked just beyond the right edge, ready to slide in.
            if (zones.arriving_to_airports) tiles[m] = W + md * w;
        }
    }
}
