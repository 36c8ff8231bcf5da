/*
 * Evaluates the downburst's wind at a point as a product of a radial shape and a height shape. The
 * scale is solved first so that the product's peak equals the requested outflow, and it is worked
 * out anew on each call, so a changed field takes effect at once.
 */
#include "weather/microburst.h"

#include <algorithm>
#include <cmath>

namespace {

double height_shape(const Microburst& m, double z) { return std::exp(-z / m.z_star) - std::exp(-z / m.epsilon); }

// (R^2 / (2 r)) (1 - exp(-(r/R)^2)), continued to its limit 0 at the core.
double radial_shape(const Microburst& m, double r) {
    if (r == 0) return 0;
    const double q = r / m.radius;
    // expm1 keeps the digits that 1 - exp would lose close to the core, where q is tiny.
    return m.radius * m.radius / (2 * r) * -std::expm1(-q * q);
}

}  // namespace

// z* and eps must be positive and differ. With 600 and 30 the peak lies at about 95 m.
double outflow_peak_height(const Microburst& m) {
    return m.z_star * m.epsilon / (m.z_star - m.epsilon) * std::log(m.z_star / m.epsilon);
}

double microburst_lambda(const Microburst& m) {
    return m.outflow / (radial_shape(m, RADIAL_PEAK * m.radius) * height_shape(m, outflow_peak_height(m)));
}

BurstWind microburst_wind(const Microburst& m, double position, double height) {
    const double z = std::max(height, 0.0);
    const double lambda = microburst_lambda(m);
    const double x = position - m.core;
    const double r = std::abs(x);
    const double u = lambda * radial_shape(m, r) * height_shape(m, z);
    const double q = r / m.radius;
    // Both expm1 terms vanish at z = 0, so no air passes through the ground.
    const double w = -lambda * std::exp(-q * q) *
                     (m.epsilon * std::expm1(-z / m.epsilon) - m.z_star * std::expm1(-z / m.z_star));
    return {x < 0 ? -u : u, w};
}
