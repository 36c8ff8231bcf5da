#include "render/layers_draw.h"

#include "render/layers.h"
#include "render/primitives.h"

void draw_rows(Canvas& canvas, const View& view, double H, const ParallaxRows& rows,
               const Sprite& picture) {
    for (std::size_t i = 0; i < rows.tiles_x.size(); ++i)
        for (double x : rows.tiles_x[i]) draw_background(canvas, view, H, picture, x, rows.altitude[i]);
}
