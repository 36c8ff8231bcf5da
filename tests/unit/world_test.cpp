#include <gtest/gtest.h>

#include "world/world.h"

namespace {

struct RunwayCase {
    double position;
    int airport;
    std::optional<double> next_runway;
};

TEST(Runways, AirportAndNextRunwayByPosition) {
    const RunwayCase cases[] = {
        {0, 1, 8000},          {3500, 1, 4500},      {3500.5, 0, 4499.5},  {8000, 2, 32000},
        {-100, 1, 100},        {-9000, 2, 9000},     {-3600, 0, 3600},     {5000, 0, 3000},
        {119999.5, 0, 0.5},    {121000, 7, std::nullopt}, {123500, 7, std::nullopt},
        {123500.001, 0, std::nullopt}, {120000, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(landed_on_airport(c.position), c.airport);
        EXPECT_EQ(nearest_runway_distance(c.position), c.next_runway);
    }
}

}  // namespace
