// The weather's parts against their published forms worked by hand, the
// turbulence's statistics over a long run, and the flight step in wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flight/plane.h"
#include "weather/dryden.h"
#include "weather/microburst.h"
#include "weather/shear_passage.h"
#include "weather/weather.h"
#include "weather/wind_profile.h"

namespace {

// ln(h / 0.03) / ln(10 / 0.03), worked on a calculator.
TEST(WindProfile, LogLawFromTheTenMetreWindUpTo600Metres) {
    struct Case {
        double height, share;
    };
    for (const Case c : {Case{0, 0}, Case{0.03, 0}, Case{2, 0.72294744}, Case{10, 1}, Case{100, 1.39637260},
                         Case{600, 1.70481043}, Case{1000, 1.70481043}, Case{5000, 1.70481043}})
        EXPECT_NEAR(wind_profile(c.height), c.share, 1e-8) << "at " << c.height << " m";
}

TEST(SteadyWind, FromAheadBlowsAgainstTheFlight) {
    WeatherSettings headwind{10, 0, std::nullopt};
    EXPECT_DOUBLE_EQ(steady_wind(headwind, 10), -10);
    WeatherSettings tailwind{-8, 0, std::nullopt};
    EXPECT_NEAR(steady_wind(tailwind, 100), 8 * 1.39637260, 1e-7);
}

// Oseguera and Bowles' formulas worked by hand for R = 1500 m, an outflow of
// 20 m/s at its peak, z* = 600 m, eps = 30 m: the peak height is
// z* eps / (z* - eps) ln(z* / eps) = 94.602 m and lambda = 0.0514970 1/s.
TEST(Microburst, WindAtPointsIsThePublishedModels) {
    const Microburst burst{10000, 1500, 20, 600, 30};
    EXPECT_NEAR(outflow_peak_height(burst), 94.602072, 1e-5);
    EXPECT_NEAR(microburst_lambda(burst), 0.05149703, 1e-8);
    struct Case {
        double from_core, height, u, w;
    };
    for (const Case c : {
             Case{0, 300, 0, -10.612661},           // the core: straight down
             Case{1500, 100, 19.795262, -1.196949},  // one radius past: outflow along the flight
             Case{-1500, 100, -19.795262, -1.196949},  // one radius before: outflow from ahead
             Case{3000, 50, 13.861269, -0.022297},
             Case{1681.8, 94.602072, 20.0, -0.861449},  // the peak outflow as asked
             Case{1500, 0, 0, 0},                       // nothing blows through the ground
         }) {
        const BurstWind wind = microburst_wind(burst, burst.core + c.from_core, c.height);
        EXPECT_NEAR(wind.u, c.u, 1e-5) << c.from_core << " m from the core, " << c.height << " m up";
        EXPECT_NEAR(wind.w, c.w, 1e-5) << c.from_core << " m from the core, " << c.height << " m up";
    }
}

// MIL-F-8785C's low-altitude forms (h in feet: L_w = h, L_u = h / (0.177 +
// 0.000823 h)^1.2, sigma_u = sigma_w / (0.177 + 0.000823 h)^0.4), 1750 ft
// above 2000 ft, linear between.
TEST(DrydenScales, HandbookFormsByHeight) {
    struct Case {
        double height, sigma_u, length_u, length_w;
    };
    for (const Case c : {Case{1, 3.0229864, 23.054801, 3.048},  // held at 10 ft below it
                         Case{15.24, 2.8315135, 94.728074, 15.24}, Case{152.4, 1.9038036, 287.93152, 152.4},
                         Case{457.2, 1.54, 419.1, 419.1}, Case{914.4, 1.54, 533.4, 533.4},
                         Case{3000, 1.54, 533.4, 533.4}}) {
        const GustScales s = gust_scales(c.height, 1.54);
        EXPECT_NEAR(s.sigma_w, 1.54, 1e-12);
        EXPECT_NEAR(s.sigma_u, c.sigma_u, 1e-6) << c.height;
        EXPECT_NEAR(s.length_u, c.length_u, 1e-4) << c.height;
        EXPECT_NEAR(s.length_w, c.length_w, 1e-4) << c.height;
    }
    // At 10 ft the low-altitude length_u is 10 / (0.177 + 0.00823)^1.2 ft.
    EXPECT_NEAR(gust_scales(1, 1).length_u, 3.048 / std::pow(0.18523, 1.2), 1e-9);
}

// The standard deviation, and the integral scale: the area under the
// autocorrelation over distance flown. Dryden's longitudinal correlation is
// exp(-x/L_u), area L_u; the vertical one is exp(-x/L_w)(1 - x/(2 L_w)), area L_w/2.
struct Statistics {
    double sigma;
    double integral_scale;
};

Statistics statistics(const std::vector<double>& series, double metres_per_sample, double length) {
    const std::size_t n = series.size();
    double variance = 0;
    for (double v : series) variance += v * v;
    variance /= static_cast<double>(n);
    // The area by the trapezoid rule, twenty points a scale length, out to
    // six scale lengths, where the correlation is all but gone.
    const std::size_t stride = std::max<std::size_t>(1, static_cast<std::size_t>(length / 20 / metres_per_sample));
    const std::size_t last = static_cast<std::size_t>(6 * length / metres_per_sample);
    double area = 0;
    double previous = 1;
    for (std::size_t lag = stride; lag <= last; lag += stride) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < n; ++i) sum += series[i] * series[i + lag];
        const double rho = sum / static_cast<double>(n - lag) / variance;
        area += 0.5 * (previous + rho) * static_cast<double>(stride) * metres_per_sample;
        previous = rho;
    }
    return {std::sqrt(variance), area};
}

TEST(Turbulence, LongRunMatchesTheHandbooksSigmaAndScale) {
    struct Case {
        double height, sigma_w_low, airspeed, dt;
    };
    for (const Case c : {Case{60, 1.54, 100, 0.017}, Case{900, 2.31, 150, 0.033}, Case{20, 0.77, 70, 0.033}}) {
        const GustScales scales = gust_scales(c.height, c.sigma_w_low);
        Turbulence turbulence(7);
        std::vector<double> u;
        std::vector<double> w;
        // About 20000 longitudinal scale lengths of flight.
        const auto samples = static_cast<std::size_t>(20000 * scales.length_u / (c.airspeed * c.dt));
        u.reserve(samples);
        w.reserve(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            const Gust gust = step_turbulence(turbulence, scales, c.airspeed, c.dt);
            u.push_back(gust.u);
            w.push_back(gust.w);
        }
        const double step = c.airspeed * c.dt;
        const Statistics su = statistics(u, step, scales.length_u);
        const Statistics sw = statistics(w, step, scales.length_w);
        EXPECT_NEAR(su.sigma, scales.sigma_u, 0.1 * scales.sigma_u) << c.height;
        EXPECT_NEAR(sw.sigma, scales.sigma_w, 0.1 * scales.sigma_w) << c.height;
        EXPECT_NEAR(su.integral_scale, scales.length_u, 0.1 * scales.length_u) << c.height;
        EXPECT_NEAR(sw.integral_scale, scales.length_w / 2, 0.1 * scales.length_w / 2) << c.height;
    }
}

TEST(Turbulence, SameSeedSameGustsAnotherSeedOthers) {
    const GustScales scales = gust_scales(100, 1.5);
    Turbulence a(3);
    Turbulence b(3);
    Turbulence c(4);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const Gust ga = step_turbulence(a, scales, 100, 0.017);
        const Gust gb = step_turbulence(b, scales, 100, 0.017);
        const Gust gc = step_turbulence(c, scales, 100, 0.017);
        ASSERT_EQ(ga.u, gb.u);
        ASSERT_EQ(ga.w, gb.w);
        differs = differs || ga.u != gc.u;
    }
    EXPECT_TRUE(differs);
}

// An approach-like state: gear down, flaps 30, the thrust and nose of a
// steady 3 degree descent.
Plane approach_plane(double altitude, double horizontal_speed, double vertical_speed) {
    Plane p(960);
    p.altitude = altitude;
    p.horizontal_speed = horizontal_speed;
    p.vertical_speed = vertical_speed;
    p.flap_deflection = 30;
    p.thrust_level = 0.324;
    p.pitch = 3.08;
    return p;
}

// The air does not care how fast the ground goes by: in a steady headwind W
// the aircraft settles to the same airspeed as in still air, and its ground
// speed is that airspeed less W.
TEST(WindInTheStep, SteadyHeadwindGroundSpeedIsAirspeedLessWind) {
    for (const double headwind : {5.0, 15.0, -8.0}) {
        Plane still = approach_plane(800, 118, -6);
        Plane windy = approach_plane(800, 118 - headwind, -6);
        windy.wind_horizontal = -headwind;
        for (int i = 0; i < 60 * 60; ++i) {  // a minute
            still.update_physics(0.017);
            windy.update_physics(0.017);
        }
        EXPECT_NEAR(windy.airspeed(), still.airspeed(), 1e-6) << headwind;
        EXPECT_NEAR(windy.horizontal_speed, windy.airspeed_horizontal() - headwind, 1e-9);
        EXPECT_NEAR(windy.horizontal_speed, still.horizontal_speed - headwind, 1e-6) << headwind;
        EXPECT_NEAR(windy.angle_of_attack, still.angle_of_attack, 1e-9);
        EXPECT_NEAR(windy.altitude, still.altitude, 1e-6);
    }
}

// A glide (no thrust, clean) in a rising column of air flies through the
// air as it would in still air, so it sinks over the ground slower by the
// updraft. Over two seconds the two glides part by less than 10 m in height,
// too little for their air's density to tell.
TEST(WindInTheStep, GlideInAnUpdraftSinksSlowerByTheUpdraft) {
    for (const double updraft : {2.0, 5.0}) {
        Plane still(960);
        still.altitude = 2500;
        still.horizontal_speed = 137;
        still.vertical_speed = -28;
        still.gear_down = false;
        still.pitch = -2;
        Plane rising = still;
        rising.vertical_speed += updraft;
        rising.wind_vertical = updraft;
        for (int i = 0; i < 120; ++i) {
            still.update_physics(0.017);
            rising.update_physics(0.017);
        }
        EXPECT_LT(still.vertical_speed, -20);  // still gliding
        EXPECT_NEAR(rising.vertical_speed, still.vertical_speed + updraft, 0.02) << updraft;
        EXPECT_NEAR(rising.horizontal_speed, still.horizontal_speed, 0.02) << updraft;
    }
}

// In still air the wind is +0 and every figure is the one worked from the
// ground speeds: the path through the air is the path over the ground.
TEST(WindInTheStep, StillAirIsTheGroundPath) {
    Plane p = approach_plane(500, 118, -6);
    p.update_physics(0.017);
    EXPECT_EQ(p.air_slope, p.slope);
    EXPECT_EQ(p.airspeed(), p.collinear_speed());
    EXPECT_EQ(p.angle_of_attack, p.pitch - p.slope);
}

// Weather on when anything moves the air; the turbulence stirs both parts.
TEST(Weather, StepAddsTheSteadyWindTheBurstAndTheGusts) {
    Weather calm({0, 0, std::nullopt}, 1);
    const Wind none = step_weather(calm, 0, 100, 100, 0.017);
    EXPECT_EQ(none.horizontal, 0);
    EXPECT_EQ(none.vertical, 0);

    Weather steady({10, 0, std::nullopt}, 1);
    const Wind headwind = step_weather(steady, 0, 100 - WING_HEIGHT, 100, 0.017);
    EXPECT_NEAR(headwind.horizontal, -13.9637260, 1e-6);
    EXPECT_EQ(headwind.vertical, 0);

    const Microburst burst{10000, 1500, 20, 600, 30};
    Weather shear({0, 0, burst}, 1);
    const Wind core = step_weather(shear, 10000, 300 - WING_HEIGHT, 100, 0.017);
    EXPECT_NEAR(core.vertical, -10.612661, 1e-5);

    Weather gusty({0, 2, std::nullopt}, 1);
    double most = 0;
    for (int i = 0; i < 1000; ++i) {
        const Wind gust = step_weather(gusty, 0, 100, 100, 0.017);
        most = std::max({most, std::abs(gust.horizontal), std::abs(gust.vertical)});
    }
    EXPECT_GT(most, 0.5);
}

TEST(ShearPassage, FlownThroughOrEscapedByAGoAround) {
    const Microburst burst{10000, 1500, 20, 600, 30};
    struct Case {
        std::vector<std::pair<double, double>> path;  // position, altitude
        std::optional<std::string> line;
    };
    const std::vector<Case> cases = {
        {{{5000, 400}, {6000, 350}}, std::nullopt},  // never met
        {{{6000, 300}, {7000, 250}, {10000, 180}, {12000, 60}}, "Wind shear: flown through"},
        {{{7000, 250}, {8000, 290}, {9000, 240}}, "Wind shear: flown through"},  // a climb, not enough
        {{{7000, 250}, {8000, 320}, {11000, 600}}, "Wind shear: escaped by a go-around"},
    };
    for (const Case& c : cases) {
        ShearPassage passage;
        Plane p(960);
        for (const auto& [position, altitude] : c.path) {
            p.position = position;
            p.altitude = altitude;
            observe_shear(passage, burst, p);
        }
        EXPECT_EQ(shear_line(passage), c.line);
    }
}

}  // namespace
