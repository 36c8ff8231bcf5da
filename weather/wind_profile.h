#pragma once

// The steady wind's growth with height: a neutral log law over open, flat
// ground (short grass around runways), up to the top of the surface layer,
// and the same wind above it.

inline constexpr double WIND_REFERENCE_HEIGHT = 10;  // m: the height a given wind is measured at
inline constexpr double ROUGHNESS_LENGTH = 0.03;     // m: open flat terrain, grass
inline constexpr double SURFACE_LAYER_TOP = 600;     // m: above it the wind no longer grows

// The share of the 10 m wind blowing at `height` metres above the ground:
// ln(h / z0) / ln(10 / z0), held at its value at the layer's top above it,
// and 0 at and below the roughness length.
double wind_profile(double height);
