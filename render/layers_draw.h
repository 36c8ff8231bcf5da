#pragma once

#include <initializer_list>

#include "render/canvas.h"
#include "render/colors.h"
#include "render/sprite_handle.h"

struct Canvas;
struct ParallaxRows;
struct Sprite;
struct View;

// A row picture with what drawing it cheaply needs to know, worked out once
// when the rows are set up.
struct RowPicture {
    SpriteHandle picture;  // the picture itself, as the plain drawing uses it
    // A run-length copy: its blits skip the transparent runs and copy the
    // opaque ones. Only made for pictures whose pixels are all either fully
    // transparent or fully opaque, where that leaves the same pixels as
    // blending; null otherwise.
    SpriteHandle runs;
    // Picture rows first_row to end_row - 1 hold every pixel that is not
    // fully transparent.
    int first_row = 0;
    int end_row = 0;
    // From this picture row down to the bottom every pixel is fully opaque
    // (the height when the bottom row is not).
    int opaque_from = 0;
};

RowPicture prepare_row_picture(const SpriteHandle& picture);

// One set of parallax rows and the prepared picture its rows share.
struct RowSet {
    const ParallaxRows& rows;
    const RowPicture& picture;
};

// The sky, then the sets in order, each set's rows in order, each row's
// tiles in order: the same pixels as filling the whole frame with the sky
// and drawing every tile with draw_background, but only the lines of each
// row that can still show are drawn (those holding some pixel that is not
// transparent, inside the frame, and not hidden under the fully opaque
// lines of a later row that spans the whole frame width), and the sky is
// only filled on lines that no row covers with fully opaque pixels from
// edge to edge. Only the lines of the band are touched.
void draw_sky_and_rows(Canvas& canvas, const View& view, double H, Color sky, std::initializer_list<RowSet> sets,
                       Band band = {});

// The plain way: draw_background for every tile of every row, in order. The
// fast drawing must leave exactly the pixels this leaves (its tests compare
// the two); it also draws more rows than the fast way has room for.
void draw_rows_plain(Canvas& canvas, const View& view, double H, const ParallaxRows& rows, const Sprite& picture,
                     Band band = {});
