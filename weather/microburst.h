#pragma once

// The analytic downburst of Oseguera and Bowles (NASA TM-100632, 1988): an
// axisymmetric downdraft column with its outflow, which satisfies mass
// continuity and dies away into the ground. At a distance r from the core and
// a height z:
//   u = lambda R^2 / (2 r) (1 - exp(-(r/R)^2)) (exp(-z/z*) - exp(-z/eps))
//   w = -lambda exp(-(r/R)^2) (eps (exp(-z/eps) - 1) - z* (exp(-z/z*) - 1))
// R the downdraft's radius, z* the height the outflow reaches out of the
// boundary layer, eps the boundary layer's depth, lambda a scale (1/s).

struct Microburst {
    double core = 0;          // m: the position along the ground of its centre
    double radius = 1000;     // R, m
    double outflow = 20;      // m/s: the strongest outflow, which sets lambda
    double z_star = 600;      // m
    double epsilon = 30;      // m
    bool operator==(const Microburst&) const = default;
};

// Where the outflow is strongest: r = RADIAL_PEAK R, and the height where
// exp(-z/z*) - exp(-z/eps) peaks.
inline constexpr double RADIAL_PEAK = 1.1212;
double outflow_peak_height(const Microburst& m);

// lambda for the microburst's strongest outflow.
double microburst_lambda(const Microburst& m);

struct BurstWind {
    double u;  // m/s, along the ground, away from the core positive along the direction of flight
    double w;  // m/s, up
};

// The wind at `position` and `height` (m); the outflow is away from the core,
// so an aircraft flying toward increasing position meets a headwind, the
// downdraft, then a tailwind.
BurstWind microburst_wind(const Microburst& m, double position, double height);
