#pragma once

// Physical constants of the atmosphere and gravity.
inline constexpr double speed_sound = 340.3;            // m/s
inline constexpr double gravitation = 9.81;             // m/s^2
inline constexpr double air_density_sea_level = 1.225;  // kg/m^3
