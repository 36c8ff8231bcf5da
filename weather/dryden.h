#pragma once

#include <random>

// Turbulence from the Dryden spectra of the military flying-qualities
// handbook (MIL-F-8785C, MIL-HDBK-1797): a longitudinal gust with a
// first-order spectrum and a vertical gust with the second-order one, both
// made by filtering white noise frame by frame.

inline constexpr double FEET = 0.3048;                // m
inline constexpr double LOW_ALTITUDE_TOP = 1000 * FEET;  // the low-altitude forms hold up to here
inline constexpr double MEDIUM_ALTITUDE_FROM = 2000 * FEET;  // the medium/high-altitude forms from here
inline constexpr double MEDIUM_SCALE_LENGTH = 1750 * FEET;   // m, both components, medium/high altitude
inline constexpr double LOWEST_GUST_HEIGHT = 10 * FEET;      // the handbook's forms hold from here
// Below this airspeed the gust field is swept past the aircraft at this
// speed, so turbulence still stirs a slow or parked aircraft.
inline constexpr double LOWEST_SWEEP_SPEED = 5;  // m/s

// The handbook's figures at a height: standard deviations and scale lengths.
struct GustScales {
    double sigma_u;  // m/s
    double sigma_w;  // m/s
    double length_u;  // m
    double length_w;  // m
};

// At `height` metres, for a turbulence of intensity `sigma_w_low` (the
// vertical standard deviation near the ground, m/s; the handbook's 0.1 W20
// for a wind W20 at 20 ft). Low altitude: L_w = h, L_u = h / (0.177 +
// 0.000823 h)^1.2, sigma_u = sigma_w / (0.177 + 0.000823 h)^0.4 (h in feet);
// at 1000 ft both sigmas are sigma_w and both lengths 1000 ft; from 2000 ft
// both lengths are 1750 ft; between, the lengths go linearly.
GustScales gust_scales(double height, double sigma_w_low);

// The filters' state and their noise. Seeded, so a flight replays exactly.
struct Turbulence {
    explicit Turbulence(unsigned long long seed) : engine(seed) {}
    double u = 0;   // m/s, the longitudinal gust
    double w1 = 0;  // the vertical filter's first and second lags
    double w2 = 0;
    std::mt19937_64 engine;
    std::normal_distribution<double> noise;
};

struct Gust {
    double u;  // m/s, along the direction of flight
    double w;  // m/s, up
};

// Advances the filters by one frame of `dt` seconds flown at `airspeed`
// through turbulence of these scales; the gust of the frame.
Gust step_turbulence(Turbulence& t, const GustScales& scales, double airspeed, double dt);
