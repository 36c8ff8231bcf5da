/*
 * Reads a fixed 24-byte prefix, checks its two markers and takes the sizes from its last eight
 * bytes, so the cost does not grow with the picture.
 */
#include "render/png_size.h"

#include <array>
#include <cstring>
#include <fstream>

std::optional<PngSize> png_size(const std::string& file) {
    // The 8-byte signature, then the IHDR chunk: length, type, width, height.
    constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened or is shorter than 24 bytes ends here.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    if (std::memcmp(head.data(), SIGNATURE, sizeof SIGNATURE) != 0 || std::memcmp(&head[12], "IHDR", 4) != 0)
        return std::nullopt;
    // Most significant byte first: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
    auto big_endian = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    return PngSize{big_endian(16), big_endian(20)};
}
