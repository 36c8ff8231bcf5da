#pragma once

#include <cstdint>

struct Color {
    std::uint8_t r, g, b;
};

inline constexpr Color white{255, 255, 255};
inline constexpr Color grey{92, 94, 93};
inline constexpr Color yellow{239, 166, 35};
inline constexpr Color background_sky_color{87, 184, 250};

// Alpha of every translucent fill (the shadow, the panel's background).
inline constexpr int TRANSLUCENT_ALPHA = 150;
