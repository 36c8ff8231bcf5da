/*
 * Turns the flight's state into pixel positions for a side view of the way ahead, without drawing
 * anything. assist_layout splits the room between two panels, vsd_plot takes the margins off the
 * display's panel, and vsd_picture fills a picture for that plot. The picture's plot, from, to and
 * top must be set first, because VsdPicture::at and the clipping helpers scale by them. Nothing is
 * kept between calls.
 */
#include "aids/vsd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aids/approach_watch.h"
#include "aids/landing_aids.h"
#include "flight/plane.h"
#include "world/world.h"

namespace {

double glide_slope() { return std::tan(GLIDE_PATH_DEGREES * std::numbers::pi / 180); }

bool inside(const VsdPicture& v, double x, double altitude) {
    return x >= v.from && x <= v.to && altitude >= 0 && altitude <= v.top;
}

// The 3° path from the aim point back toward the aircraft, cut to the plot.
std::optional<PixelLine> glide_path_line(const VsdPicture& v, double aim) {
    const double near_end = std::min(aim, v.to);
    // The path meets the plot's top at top / slope before the aim point: with a 3° slope and a top
    // of 100 m, about 1908 m before it.
    const double far_end = std::max(v.from, aim - v.top / glide_slope());
    // Nothing is left when the aim point lies so far ahead that the path is still above the top at
    // the right edge.
    if (!(far_end < near_end)) return std::nullopt;
    return PixelLine{v.at(far_end, (aim - far_end) * glide_slope()), v.at(near_end, (aim - near_end) * glide_slope())};
}

}  // namespace

AssistLayout assist_layout(const PixelBox& room) {
    AssistLayout layout;
    const int w = std::min(room.w, ASSIST_WIDEST);
    const int x = room.right() - w;
    // A room 560 wide and 1000 high gives 280, bound by the width; one only 200 high gives 84,
    // under VSD_LOWEST, so the text takes it all.
    const int h = static_cast<int>(std::min(w * VSD_HEIGHT_SHARE, room.h * VSD_ROOM_SHARE));
    if (h >= VSD_LOWEST) {
        layout.vsd = PixelBox{x, room.bottom() - h, w, h};
        layout.text = PixelBox{x, room.y, w, std::max(0, room.h - h - ASSIST_PANELS_GAP)};
    } else {
        layout.text = PixelBox{x, room.y, w, room.h};
    }
    return layout;
}

PixelBox vsd_plot(const PixelBox& panel) {
    return {panel.x + VSD_PADDING, panel.y + VSD_TITLE_ROOM + VSD_PADDING, panel.w - 2 * VSD_PADDING,
            panel.h - VSD_TITLE_ROOM - 2 * VSD_PADDING};
}

PixelPoint VsdPicture::at(double x, double altitude) const {
    // Pixel y grows downward, so altitude is taken off the bottom edge. Both to - from and top
    // must be nonzero.
    return {plot.x + (x - from) / (to - from) * plot.w, plot.bottom() - altitude / top * plot.h};
}

VsdPicture vsd_picture(const PixelBox& plot, const Plane& plane, const ApproachWatch& watch,
                       std::optional<GhostSpot> ghost) {
    VsdPicture v;
    v.plot = plot;
    v.range = watch.range;
    // With a range of 1000 m the plot spans 120 m behind to 1000 m ahead.
    v.from = plane.position - VSD_BEHIND_SHARE * watch.range;
    v.to = plane.position + watch.range;
    v.top = std::max({glide_slope() * watch.range, VSD_HEADROOM * plane.altitude, VSD_LOWEST_TOP});

    for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport) {
        const double start = AIRPORTS[static_cast<std::size_t>(airport - 1)];
        const double begin = airport == 1 ? -RUNWAY_LENGTH : start;
        const double left = std::max(begin, v.from);
        const double right = std::min(start + RUNWAY_LENGTH, v.to);
        // A runway wholly outside the plot ends up with left at or past right and is dropped.
        if (left < right) v.runways.push_back({airport, v.at(left, 0).x, v.at(right, 0).x});
    }
    // The next aim point ahead, and the path down to it; on the ground, that
    // of the next runway after the one rolled on.
    const int rolling_on = plane.altitude <= 0 ? landed_on_airport(plane.position) : 0;
    for (int airport = 1; airport <= static_cast<int>(AIRPORTS.size()); ++airport) {
        const double aim = aim_point(airport);
        // The loop stops at the first airport that passes, so aim points must rise with the
        // airport number.
        if (aim <= plane.position || airport == rolling_on) continue;
        v.glide_path = glide_path_line(v, aim);
        if (aim <= v.to) v.aim_point = v.at(aim, 0);
        break;
    }

    v.aircraft = v.at(plane.position, plane.altitude);
    if (plane.altitude > 0) {
        // Along the smoothed path, to the ground or for the path's seconds.
        double seconds = PREDICTION_SECONDS;
        // Sinking at 3 m/s from 30 m reaches the ground in 10 s. Level or climbing flight keeps
        // the full time, which also avoids dividing by zero.
        if (watch.vertical_speed < 0) seconds = std::min(seconds, plane.altitude / -watch.vertical_speed);
        double x = plane.position + watch.horizontal_speed * seconds;
        double altitude = plane.altitude + watch.vertical_speed * seconds;
        // Cut at the plot's edges, keeping the line's angle.
        if (x > v.to || x < v.from) {
            const double edge = x > v.to ? v.to : v.from;
            const double share = (edge - plane.position) / (x - plane.position);
            x = edge;
            altitude = plane.altitude + (altitude - plane.altitude) * share;
        }
        // Done after the sideways cut, on the shortened line, so the end stays on the same slope
        // and within both limits.
        if (altitude > v.top) {
            const double share = (v.top - plane.altitude) / (altitude - plane.altitude);
            x = plane.position + (x - plane.position) * share;
            altitude = v.top;
        }
        v.predicted_path = PixelLine{v.aircraft, v.at(x, altitude)};
    }
    if (const auto touchdown = predicted_touchdown(watch, plane); touchdown && inside(v, *touchdown, 0)) {
        v.touchdown = v.at(*touchdown, 0);
        v.touchdown_on_runway = landed_on_airport(*touchdown) != 0;
    }
    if (ghost && inside(v, ghost->position, ghost->altitude)) v.ghost = v.at(ghost->position, ghost->altitude);
    return v;
}
