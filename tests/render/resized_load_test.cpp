// Pictures loaded straight at a smaller size have the pixels of the picture
// loaded whole and then resized.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/canvas.h"
#include "render/image.h"

namespace {

bool same_pixels(const Sprite& a, const Sprite& b) {
    if (a.w != b.w || a.h != b.h || a.surface->format->format != b.surface->format->format) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(pixel_line(a.surface, y), pixel_line(b.surface, y), static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

TEST(ResizedLoad, SamePixelsAsLoadingWholeThenResizing) {
    struct Case {
        const char* file;
        double factor;
    };
    // The two row pictures at their sizes, and other sizes of every kind.
    for (const Case& c :
         {Case{"pixel_parallax_15.png", 0.25}, Case{"pixel_parallax_4.png", 0.2}, Case{"pixel_parallax_15.png", 0.37},
          Case{"airport.png", 1.0 / 9}, Case{"cloud1.png", 3}, Case{"crash.png", 0.5}}) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.factor));
        const std::string path = std::string(FLIGHTSIM_SOURCE_DIR) + "/assets/" + c.file;
        const SpriteHandle whole = load_image(path);
        const SpriteHandle expected =
            resize_image(*whole, whole_pixels(whole->w * c.factor), whole_pixels(whole->h * c.factor), false);
        EXPECT_TRUE(same_pixels(*load_resized_image(path, c.factor), *expected));
    }
}

}  // namespace
