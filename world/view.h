#pragma once

struct Plane;

// Divisor from the aircraft picture's stored size to its drawn size.
inline constexpr double ZOOM_OUT = 2.8;
// Fraction of the world's vertical scale at which the sprite (below its
// highest screen place) and the background rows move.
inline constexpr double vertical_scroll_factor = 0.2;

struct Size {
    double w = 0;
    double h = 0;
};

// A pair of world values: (left, right) in metres along the ground, or
// (bottom, top) in altitude.
struct Range {
    double first = 0;
    double second = 0;
};

// The rectangle of the world that the window shows, and the scales that turn
// metres into pixels. The scales come from the aircraft picture, not the window.
struct View {
    Size plane_size;                   // drawn aircraft size, px
    double pixel_to_length = 0;        // m per px, horizontally
    double pixel_to_height = 0;        // m per px, vertically
    Range position_range_screen;       // world x at the left and right edges
    Range altitude_range_screen;       // altitude at the bottom edge, and 2 m above the top edge
    double static_altitude_point = 0;  // highest screen y of the sprite's top edge
    double takeoff_height = 0;         // sprite's top edge on the ground
};

// The window size at start-up from the desktop's: half its width and two
// thirds of its height, kept real-valued for every formula.
Size start_up_size(int desktop_w, int desktop_h);

// The whole pixels a window of a real-valued size gets: the fraction dropped.
int window_pixels(double size);

// Whether a rectangle (left edge x, TOP edge y, reaching down by height;
// sizes not negative) touches or overlaps the view on both axes; one wholly
// outside is not drawn.
bool surface_in_view(const View& view, double x, double y, double length, double height);

// Sets the view for a window of W x H pixels from the stored size of the
// gear-down picture. On the first configuration the view starts at the
// origin; later ones keep its left edge, put its bottom where a flight at
// the aircraft's altitude would have it in this window, and follow the new size.
void configure_view(View& view, double W, double H, double image_w, double image_h, bool first, const Plane& plane);

// The altitude at which the sprite reaches its highest screen place and the
// view starts to follow the climb; 0 for a window so short that the sprite
// stands there on the ground already.
double highest_place_altitude(const View& view);

// Screen y of the sprite's top edge for a sprite raised by the altitude.
double altitude_to_pixel(const View& view, double altitude);

// Screen y of the sprite for the aircraft's altitude, clamped at the highest place.
double aircraft_screen_y(const View& view, double altitude);

// Moves the view forward by the aircraft's horizontal travel; returns it (m).
double shift_view_horizontally(View& view, double horizontal_speed, double dt);

// Moves the view with the aircraft's climb while the sprite is held at its highest place.
void shift_view_vertically(View& view, double plane_y, double vertical_speed, double dt);
