#pragma once

#include <optional>
#include <vector>

struct ApproachWatch;
struct Plane;

// The vertical situation display of the assist: a side view of the flight
// ahead, in its own panel. What it shows and where, in pixels of the frame;
// hud/vsd_draw.cpp draws it.

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
};

// The assist's room, right of everything the aircraft can reach and under
// the objectives, shared by its two panels: the display at the bottom, as
// wide as the text panel; the text panel at the top, as wide as the room up
// to ASSIST_WIDEST, whatever its lines (a steady left edge).
inline constexpr int ASSIST_WIDEST = 560;     // px
inline constexpr int VSD_LOWEST = 90;         // px: a lower display is left out
inline constexpr double VSD_HEIGHT_SHARE = 0.5;       // of its width
inline constexpr double VSD_ROOM_SHARE = 0.42;        // the most of the room's height it takes
inline constexpr int ASSIST_PANELS_GAP = 10;  // px between the two

struct AssistLayout {
    PixelBox text;                // the text panel's room: its width, and the most height it may take
    std::optional<PixelBox> vsd;  // none when the room is too low for it
};
AssistLayout assist_layout(const PixelBox& room);

// Inside the display's panel: a line of words above the plot, a margin round it.
inline constexpr int VSD_PADDING = 8;      // px
inline constexpr int VSD_TITLE_ROOM = 18;  // px above the plot for the range's words
PixelBox vsd_plot(const PixelBox& panel);

// The display shows this share of its range behind the aircraft.
inline constexpr double VSD_BEHIND_SHARE = 0.12;
// Its height reaches at least the glide path's rise over the range, this
// many times the aircraft's altitude, and never less than the lowest.
inline constexpr double VSD_HEADROOM = 2;
inline constexpr double VSD_LOWEST_TOP = 40;  // m

struct PixelPoint {
    double x = 0, y = 0;
};
struct PixelLine {
    PixelPoint from, to;
};
struct RunwayMark {
    int airport = 0;
    double left = 0, right = 0;  // px, inside the plot
};

struct VsdPicture {
    PixelBox plot;
    double from = 0, to = 0;  // m: world x at the plot's left and right edges
    double top = 0;           // m: the altitude at the plot's top (its bottom is the ground)
    double range = 0;         // m ahead of the aircraft
    std::vector<RunwayMark> runways;
    std::optional<PixelLine> glide_path;  // the 3° path up from the next aim point ahead (on the ground: after this runway's)
    std::optional<PixelPoint> aim_point;
    PixelPoint aircraft;
    std::optional<PixelLine> predicted_path;  // the next PREDICTION_SECONDS (aids/approach_watch.h); none on the ground
    std::optional<PixelPoint> touchdown;      // the predicted touchdown
    bool touchdown_on_runway = false;
    std::optional<PixelPoint> ghost;

    // The frame's pixel of a world point (unclipped).
    PixelPoint at(double x, double altitude) const;
};

struct GhostSpot {
    double position = 0, altitude = 0;
};

VsdPicture vsd_picture(const PixelBox& plot, const Plane& plane, const ApproachWatch& watch,
                       std::optional<GhostSpot> ghost = std::nullopt);
