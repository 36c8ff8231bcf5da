// A small RGBA raster for drawing the game's pictures, with straight
// (non-premultiplied) alpha, source-over blending and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba rgb(int r, int g, int b, int a = 255) {
    return Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                static_cast<std::uint8_t>(a)};
}

// Linear mix of two colours (alpha included); t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, double t);

class Image {
   public:
    Image(int width, int height);  // fully transparent

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-range coordinates read as transparent and are ignored on write.
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Paints c over the pixel with its alpha scaled by coverage (0..1).
    void blend(int x, int y, Rgba c, double coverage = 1.0);
    void fill_rect(int x, int y, int w, int h, Rgba c);

    // Every pixel becomes a factor x factor block.
    Image scaled_up(int factor) const;

    // Writes a 32-bit RGBA PNG; on failure returns false and sets error.
    bool save_png(const std::string& path, std::string& error) const;

   private:
    // Where pixel (x, y) lies in pixels_; the caller has checked contains().
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

}  // namespace gen
