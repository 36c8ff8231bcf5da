// The flight core's scene advance: the clouds stay in the air they float in.
#include <gtest/gtest.h>

#include <cmath>

#include "core/flight_step.h"

namespace {

Flight scene_flight() {
    Flight flight;
    prepare_flight(flight, PictureSizes{{280, 100}, 100, 400, 300, 320, 100}, 960, 720, 5);
    start_flight(flight);
    return flight;
}

// In still air the clouds stand in the world; with a headwind of 10 m/s at
// 10 m they ride the wind above the surface layer, 10 ln(600/0.03) /
// ln(10/0.03) = 17.05 m/s, back along the ground.
TEST(FlightCore, CloudsDriftWithTheWindAloft) {
    Flight still = scene_flight();
    Flight windy = scene_flight();
    WeatherSettings settings;
    settings.wind = 10;
    windy.weather.emplace(settings, 5);
    for (int n = 0; n < 3600; ++n) {
        step_flight(still, 17, HeldKeys{}, {});
        step_flight(windy, 17, HeldKeys{}, {});
    }
    EXPECT_EQ(still.cloud_drift, 0);
    const double aloft = 10 * std::log(600 / 0.03) / std::log(10 / 0.03);
    EXPECT_NEAR(windy.cloud_drift, -aloft * 3600 * 0.017, 0.01);
    // The clouds are placed against the view moved into the air.
    const View air = view_in_the_air(windy);
    EXPECT_DOUBLE_EQ(air.position_range_screen.first, windy.view.position_range_screen.first - windy.cloud_drift);
    EXPECT_EQ(view_in_the_air(still).position_range_screen.first, still.view.position_range_screen.first);
}

}  // namespace
