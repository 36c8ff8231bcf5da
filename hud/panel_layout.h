#pragma once

// Where the panels stand and how their lines are spaced, in pixels. The
// instruments, the objectives, the landing report and the overlays drawn in
// their style (help, pause, assist) all take their places from here.

// Lines of the panel font this far apart, with this much panel above the
// first line and under the last (and, in the landing report, beside them).
inline constexpr int PANEL_LINE_PITCH = 25;
inline constexpr int PANEL_MARGIN = 15;

// The instruments' panel at the top left: its lines start this share of the
// window's width in, and its background reaches this share of the width
// past the widest line.
inline constexpr double INDICATORS_LEFT_SHARE = 0.01;
inline constexpr double INDICATORS_EXTRA_SHARE = 0.02;

// The objectives panel at the top right. Its columns stand at the window's
// width less the widest objective less these: the backdrop (assist on), the
// title, the check boxes and the objectives' text.
inline constexpr int OBJECTIVES_BACKDROP_FROM_RIGHT = 110;
inline constexpr int OBJECTIVES_TITLE_FROM_RIGHT = 100;
inline constexpr int OBJECTIVES_BOX_FROM_RIGHT = 80;
inline constexpr int OBJECTIVES_TEXT_FROM_RIGHT = 50;
inline constexpr int OBJECTIVES_FIRST_ROW = 45;  // px down to the first objective
inline constexpr int OBJECTIVES_ROW_PITCH = 20;
inline constexpr int CHECK_BOX_SIDE = 15;
inline constexpr int CHECK_BOX_LINE = 2;  // an open box's outline
// With the assist on, the objectives stand on the indicators' translucent
// backdrop, reaching this far down and to this many pixels from the right edge.
inline constexpr int OBJECTIVES_TOP = 5;
inline constexpr int OBJECTIVES_BOTTOM = 115;
inline constexpr int OBJECTIVES_RIGHT_MARGIN = 40;

// Between a panel and the one drawn under it.
inline constexpr int PANEL_GAP = 10;
