#include "world/view.h"

#include <algorithm>

#include "flight/plane.h"
#include "world/world.h"

void configure_view(View& view, double W, double H, double image_w, double image_h, bool first, const Plane& plane) {
    view.static_altitude_point = H / 3;
    view.plane_size = {image_w / ZOOM_OUT, image_h / ZOOM_OUT};
    view.pixel_to_length = plane.length / view.plane_size.w;
    view.pixel_to_height = plane.height / view.plane_size.h;

    const double ptl = view.pixel_to_length;
    const double pth = view.pixel_to_height;
    view.takeoff_height = H - GROUND_HEIGHT / pth - 0.8 * view.plane_size.h;
    if (first) {
        view.position_range_screen = {0, W * ptl};
        view.altitude_range_screen = {-GROUND_HEIGHT, H * pth};
    } else {
        // A resize mid-flight keeps the scenery along the ground (the left
        // edge stays), and puts the bottom where a flight at this altitude
        // would have it in a window of this height: the sprite's highest
        // place and the altitude it reaches it at follow the new height, so
        // a bottom kept from the old window could leave the ground below the
        // window for the rest of the flight.
        const double left = view.position_range_screen.first;
        const double bottom = -GROUND_HEIGHT + std::max(0.0, plane.altitude - highest_place_altitude(view));
        view.position_range_screen = {left, left + W * ptl};
        view.altitude_range_screen = {bottom, bottom + H * pth + GROUND_HEIGHT};
    }
}

double highest_place_altitude(const View& view) {
    const double above = (view.takeoff_height - view.static_altitude_point) * view.pixel_to_height;
    return std::max(0.0, above / vertical_scroll_factor);
}

Size start_up_size(int desktop_w, int desktop_h) { return {desktop_w / 2.0, desktop_h * 2.0 / 3.0}; }

int window_pixels(double size) { return static_cast<int>(size); }

bool surface_in_view(const View& view, double x, double y, double length, double height) {
    const auto [left, right] = view.position_range_screen;
    const auto [bottom, top] = view.altitude_range_screen;
    return !(x > right || x + length < left || y - height > top || y < bottom);
}

double altitude_to_pixel(const View& view, double altitude) {
    return view.takeoff_height - altitude / view.pixel_to_height;
}

double aircraft_screen_y(const View& view, double altitude) {
    const double y = altitude_to_pixel(view, altitude * vertical_scroll_factor);
    return y < view.static_altitude_point ? view.static_altitude_point : y;
}

double shift_view_horizontally(View& view, double horizontal_speed, double dt) {
    const double positional_change = horizontal_speed * dt;
    view.position_range_screen.first += positional_change;
    view.position_range_screen.second += positional_change;
    return positional_change;
}

void shift_view_vertically(View& view, double plane_y, double vertical_speed, double dt) {
    // A clamped sprite sits exactly at the limit, so equality has to count as held.
    if (plane_y > view.static_altitude_point) return;
    const double altitude_change = vertical_speed * dt;
    view.altitude_range_screen.first += altitude_change;
    view.altitude_range_screen.second += altitude_change;
}
