// Checks on the seven committed pictures: the properties that the game's
// drawing relies on (sizes, the wheel pivot, seamless tiles, hard alpha).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A picture as plain RGBA bytes.
struct Picture {
    int w = 0;
    int h = 0;
    bool has_alpha_channel = false;
    std::vector<std::uint8_t> rgba;

    // Where pixel (x, y)'s four bytes start in rgba.
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    }
    std::uint8_t alpha(int x, int y) const { return rgba[index(x, y) + 3]; }
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = &rgba[index(x, y)];
        return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    bool opaque(int x, int y) const { return alpha(x, y) >= 128; }
    // First row from the top with an opaque pixel in column x, or h if none.
    int top_of_column(int x) const {
        int y = 0;
        while (y < h && !opaque(x, y)) ++y;
        return y;
    }
    // Lowest row with an opaque pixel in columns [x0, x1), or -1 if none.
    int lowest_opaque_row(int x0, int x1) const {
        for (int y = h - 1; y >= 0; --y)
            for (int x = x0; x < x1; ++x)
                if (opaque(x, y)) return y;
        return -1;
    }
};

Picture load(const std::string& name) {
    Picture pic;
    const std::string path = std::string(FLIGHTSIM_SOURCE_DIR) + "/assets/" + name;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
        return pic;
    }
    pic.has_alpha_channel = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        ADD_FAILURE() << "cannot convert " << path << ": " << SDL_GetError();
        return pic;
    }
    pic.w = rgba->w;
    pic.h = rgba->h;
    pic.rgba.resize(static_cast<std::size_t>(pic.w) * static_cast<std::size_t>(pic.h) * 4);
    for (int y = 0; y < pic.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + static_cast<std::ptrdiff_t>(pic.w) * 4,
                  pic.rgba.begin() + static_cast<std::ptrdiff_t>(y) * pic.w * 4);
    }
    SDL_FreeSurface(rgba);
    return pic;
}

constexpr const char* kAllPictures[] = {"plane_gear_down.png", "plane_gear_up.png", "crash.png",
                                        "airport.png",         "cloud1.png",        "pixel_parallax_15.png",
                                        "pixel_parallax_4.png"};

TEST(Assets, EveryPictureLoadsWithAnAlphaChannelThatIsUsed) {
    for (const char* name : kAllPictures) {
        SCOPED_TRACE(name);
        const Picture pic = load(name);
        ASSERT_GT(pic.w, 0);
        EXPECT_TRUE(pic.has_alpha_channel);
        int clear = 0;
        int solid = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) {
                clear += pic.alpha(x, y) == 0;
                solid += pic.alpha(x, y) == 255;
            }
        EXPECT_GT(clear, 0) << "nothing transparent around the subject";
        EXPECT_GT(solid, 0);
    }
}

// The game scales the world from the gear-down picture: drawn at a 2.8th of
// its size it must be 73.9 m by 18.5 m, and about a fifth of a 960 px window.
TEST(Assets, AircraftPicturesShareOneSizeWithTheAircraftsProportions) {
    const Picture down = load("plane_gear_down.png");
    const Picture up = load("plane_gear_up.png");
    ASSERT_GT(down.h, 0);
    EXPECT_EQ(down.w, up.w);
    EXPECT_EQ(down.h, up.h);
    EXPECT_NEAR(static_cast<double>(down.w) / down.h, 73.9 / 18.5, 0.01 * 73.9 / 18.5);
    EXPECT_NEAR(down.w / 2.8, 960.0 / 5.0, 15.0);
}

// The game turns the aircraft about (0.56 w, 0.8 h) of the file and puts that
// point on the ground, so the wheels must stand exactly there.
TEST(Assets, BothWheelsOfTheGearDownPictureStandOnThePivotRow) {
    const Picture pic = load("plane_gear_down.png");
    ASSERT_GT(pic.h, 0);
    const int ground = static_cast<int>(std::lround(0.8 * pic.h));
    const int pivot_x = static_cast<int>(std::lround(0.56 * pic.w));
    const int half = pic.w / 20;

    EXPECT_NEAR(pic.lowest_opaque_row(pivot_x - half, pivot_x + half), ground, 1) << "main wheels";
    EXPECT_NEAR(pic.lowest_opaque_row(0, pic.w / 4), ground, 1) << "nose wheel";

    // The main wheels' ground contact is centred on the pivot column.
    const int contact_row = pic.lowest_opaque_row(pivot_x - half, pivot_x + half);
    double sum = 0;
    int count = 0;
    for (int x = pivot_x - half; x < pivot_x + half; ++x)
        if (pic.opaque(x, contact_row)) {
            sum += x;
            ++count;
        }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(sum / count, 0.56 * pic.w, 0.01 * pic.w);

    for (int y = ground + 1; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) ASSERT_EQ(pic.alpha(x, y), 0) << "below the ground at " << x << "," << y;
}

TEST(Assets, GearUpPictureHasNothingHangingNearTheGround) {
    const Picture pic = load("plane_gear_up.png");
    ASSERT_GT(pic.h, 0);
    const int ground = static_cast<int>(std::lround(0.8 * pic.h));
    const int pivot_x = static_cast<int>(std::lround(0.56 * pic.w));
    const int gear_travel = pic.h / 20;  // the wheels would hang at least this low
    for (int y = ground - gear_travel; y < pic.h; ++y)
        for (int x = pivot_x - pic.w / 20; x < pivot_x + pic.w / 20; ++x)
            ASSERT_EQ(pic.alpha(x, y), 0) << "at " << x << "," << y;
    // Nothing else reaches down to the ground either (the engines hang low, but clear).
    EXPECT_LT(pic.lowest_opaque_row(0, pic.w), ground - 2);
}

TEST(Assets, WreckIsTwiceAsWideAsTallAndStandsOnItsBottomEdge) {
    const Picture pic = load("crash.png");
    ASSERT_GT(pic.h, 0);
    EXPECT_EQ(pic.w, 2 * pic.h);
    EXPECT_EQ(pic.lowest_opaque_row(0, pic.w), pic.h - 1);
}

// Pictures that the game shrinks by a whole factor with nearest-neighbour
// scaling: they are drawn as blocks of that size so the shrunk copy is crisp.
struct BlockArt {
    const char* name;
    int factor;
    int min_w, max_w, min_h, max_h;  // drawn size
};

TEST(Assets, BlockArtShrinksToItsDrawnSizeWithoutLosingDetail) {
    const BlockArt cases[] = {
        {"airport.png", 9, 230, 260, 90, 110},
        {"pixel_parallax_15.png", 4, 380, 420, 250, 270},
        {"pixel_parallax_4.png", 5, 380, 420, 140, 160},
    };
    for (const BlockArt& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture pic = load(c.name);
        ASSERT_GT(pic.h, 0);
        EXPECT_EQ(pic.w % c.factor, 0);
        EXPECT_EQ(pic.h % c.factor, 0);
        EXPECT_GE(pic.w / c.factor, c.min_w);
        EXPECT_LE(pic.w / c.factor, c.max_w);
        EXPECT_GE(pic.h / c.factor, c.min_h);
        EXPECT_LE(pic.h / c.factor, c.max_h);
        int mixed_blocks = 0;
        for (int by = 0; by + c.factor <= pic.h; by += c.factor)
            for (int bx = 0; bx + c.factor <= pic.w; bx += c.factor) {
                const std::uint32_t first = pic.pixel(bx, by);
                bool same = true;
                for (int y = by; y < by + c.factor && same; ++y)
                    for (int x = bx; x < bx + c.factor && same; ++x) same = pic.pixel(x, y) == first;
                mixed_blocks += !same;
            }
        EXPECT_EQ(mixed_blocks, 0);
        EXPECT_EQ(pic.lowest_opaque_row(0, pic.w), pic.h - 1) << "stands on the ground";
    }
}

// The landscape and city strips are tiled side by side over many rows; the
// game's fast path assumes hard alpha.
struct Strip {
    const char* name;
    int factor;
    int min_opaque_height;  // at drawn size, everywhere along the strip
};

TEST(Assets, StripsTileSeamlesslyWithHardAlphaAndASolidBase) {
    const Strip cases[] = {
        {"pixel_parallax_15.png", 4, 175},  // no sky between the stacked rows
        {"pixel_parallax_4.png", 5, 1},
    };
    for (const Strip& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture pic = load(c.name);
        ASSERT_GT(pic.h, 0);
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) {
                const std::uint8_t a = pic.alpha(x, y);
                ASSERT_TRUE(a == 0 || a == 255) << "alpha " << int(a) << " at " << x << "," << y;
            }
        for (int x = 0; x < pic.w; ++x) ASSERT_EQ(pic.alpha(x, pic.h - 1), 255) << "bottom row, column " << x;

        std::vector<int> height(static_cast<std::size_t>(pic.w));
        for (int x = 0; x < pic.w; ++x) height[static_cast<std::size_t>(x)] = pic.h - pic.top_of_column(x);
        EXPECT_NEAR(height.front(), height.back(), c.factor) << "profile breaks at the seam";
        EXPECT_GE(*std::min_element(height.begin(), height.end()) / c.factor, c.min_opaque_height);
    }
}

TEST(Assets, CloudHasASoftSeeThroughFringe) {
    const Picture pic = load("cloud1.png");
    ASSERT_GT(pic.h, 0);
    int fringe = 0;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) fringe += pic.alpha(x, y) > 0 && pic.alpha(x, y) < 255;
    EXPECT_GT(fringe, pic.w);  // more than a hairline's worth around the edge
    // Nothing touches the border, or a stretched cloud would show a cut edge.
    for (int x = 0; x < pic.w; ++x) {
        EXPECT_EQ(pic.alpha(x, 0), 0);
        EXPECT_EQ(pic.alpha(x, pic.h - 1), 0);
    }
    for (int y = 0; y < pic.h; ++y) {
        EXPECT_EQ(pic.alpha(0, y), 0);
        EXPECT_EQ(pic.alpha(pic.w - 1, y), 0);
    }
}

// Stretched up to four times in height, a flat-cut underside would show as a
// straight bottom edge: the base curves up toward both ends instead.
TEST(Assets, CloudStandsOnARoundedBase) {
    const Picture pic = load("cloud1.png");
    ASSERT_GT(pic.h, 0);
    auto bottom = [&](int x) {
        for (int y = pic.h - 1; y >= 0; --y)
            if (pic.opaque(x, y)) return y;
        return -1;
    };
    int left = 0;
    while (left < pic.w && bottom(left) < 0) ++left;
    int right = pic.w - 1;
    while (right > left && bottom(right) < 0) --right;
    ASSERT_LT(left, right);
    const int inset = (right - left) / 10;
    const int middle = bottom((left + right) / 2);
    EXPECT_LE(bottom(left + inset), middle - 2);
    EXPECT_LE(bottom(right - inset), middle - 2);
}

}  // namespace
