#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PngSize {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

// The width and height a PNG file declares in its header, read without
// decoding it; none when the file does not start like a PNG.
std::optional<PngSize> png_size(const std::string& file);
