#pragma once

#include <vector>

// A set of parallax rows that share one picture: each row is a line of
// copies (tiles) of it, whose screen x (px) the rows keep and move.
struct ParallaxRows {
    int tile_width = 0;                        // px, the resized picture's width
    int tile_height = 0;                       // px
    std::vector<std::vector<double>> tiles_x;  // per row, the left edge of tile m
    std::vector<double> parallax_speed;        // per row, fraction of the ground's speed
    std::vector<double> altitude;              // per row, m, where its bottom edge is placed
};

// Sixteen landscape rows (two spare tiles) and three city rows (three spare),
// laid out from the start-up window width.
ParallaxRows make_landscape_rows(int tile_width, int tile_height, double W);
ParallaxRows make_city_rows(int tile_width, int tile_height, double W);

// Landscape rows slide by this frame's share of the view's move and wrap
// back to their start once tile m has reached (m - 2) tile widths.
void scroll_landscape(ParallaxRows& rows, double positional_change, double pixel_to_length);

// Whether the aircraft is in some airport's city zone, and whether the
// view's right edge is in some airport's arrival band.
struct CityZones {
    bool close_to_airports = false;
    bool arriving_to_airports = false;
};
CityZones city_zones(double position, double view_right, double city_tile_length_m);

// City rows wrap only inside a city zone and wait beyond the window's right
// edge while the view arrives at an airport.
void scroll_city(ParallaxRows& rows, double positional_change, double pixel_to_length, const CityZones& zones,
                 double W);
