#include "weather/dryden.h"

#include <algorithm>
#include <cmath>

GustScales gust_scales(double height, double sigma_w_low) {
    const double h = std::max(height, LOWEST_GUST_HEIGHT);
    if (h <= LOW_ALTITUDE_TOP) {
        const double feet = h / FEET;
        const double k = 0.177 + 0.000823 * feet;
        return {sigma_w_low / std::pow(k, 0.4), sigma_w_low, h / std::pow(k, 1.2), h};
    }
    const double share = std::min((h - LOW_ALTITUDE_TOP) / (MEDIUM_ALTITUDE_FROM - LOW_ALTITUDE_TOP), 1.0);
    const double length = LOW_ALTITUDE_TOP + share * (MEDIUM_SCALE_LENGTH - LOW_ALTITUDE_TOP);
    return {sigma_w_low, sigma_w_low, length, length};
}

// The longitudinal gust is the first-order lag 1/(1 + T s) of white noise,
// T = L_u / V, stepped exactly: its variance stays sigma_u^2 for any dt.
// The vertical one is sigma_w sqrt(L_w / (pi V)) (1 + sqrt(3) T s) / (1 + T s)^2
// with T = L_w / V: written as sqrt(3) y1 + (1 - sqrt(3)) y2, y1 the same
// exact lag of noise, y2 the lag of y1. Its variance is twice y1's, so y1
// is held at sigma_w^2 / 2.
Gust step_turbulence(Turbulence& t, const GustScales& s, double airspeed, double dt) {
    const double sweep = std::max(std::abs(airspeed), LOWEST_SWEEP_SPEED);
    const double a_u = std::exp(-sweep * dt / s.length_u);
    t.u = a_u * t.u + s.sigma_u * std::sqrt(1 - a_u * a_u) * t.noise(t.engine);
    const double a_w = std::exp(-sweep * dt / s.length_w);
    const double y1 = t.w1;
    t.w1 = a_w * t.w1 + s.sigma_w * std::sqrt((1 - a_w * a_w) / 2) * t.noise(t.engine);
    // The second lag follows the first's mean over the frame.
    t.w2 = a_w * t.w2 + (1 - a_w) * 0.5 * (y1 + t.w1);
    const double root3 = std::sqrt(3.0);
    return {t.u, root3 * t.w1 + (1 - root3) * t.w2};
}
