/*
 * Checks the runway queries against tables of positions along a line and the answers expected
 * there. One table covers the airport a position counts as and the distance to the next runway,
 * the other the runway that lies under or ahead. The second test also feeds each span it gets back
 * into the airport query, so the two must agree on where a runway ends.
 */
#include <gtest/gtest.h>

#include "world/world.h"

namespace {

struct RunwayCase {
    double position;
    int airport;
    std::optional<double> next_runway;
};

TEST(Runways, AirportAndNextRunwayByPosition) {
    // Both runway ends count as on it: 3500 is airport 1, 3500.5 is none. The distance runs to the
    // next start, as in 8000 - 3500 = 4500, but from a negative position it runs to 0.
    const RunwayCase cases[] = {
        {0, 1, 8000},
        {3500, 1, 4500},
        {3500.5, 0, 4499.5},
        {8000, 2, 32000},
        {-100, 1, 100},
        {-9000, 2, 9000},
        {-3600, 0, 3600},
        {5000, 0, 3000},
        {119999.5, 0, 0.5},
        {121000, 7, std::nullopt},
        {123500, 7, std::nullopt},
        {123500.001, 0, std::nullopt},
        {120000, 7, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(landed_on_airport(c.position), c.airport);
        EXPECT_EQ(nearest_runway_distance(c.position), c.next_runway);
    }
}

}  // namespace

namespace {

struct SpanCase {
    double position;
    std::optional<RunwaySpan> span;
};

TEST(Runways, RunwayUnderOrAhead) {
    // Runways also lie mirrored below zero, and ahead means towards larger positions: -12000
    // expects the span starting at -11500.
    const SpanCase cases[] = {
        {0, RunwaySpan{1, -3500, 3500}},
        {3500, RunwaySpan{1, -3500, 3500}},
        {3500.5, RunwaySpan{2, 8000, 11500}},
        {-100, RunwaySpan{1, -3500, 3500}},
        {-3600, RunwaySpan{1, -3500, 3500}},
        {-9000, RunwaySpan{2, -11500, -8000}},
        {-12000, RunwaySpan{2, -11500, -8000}},
        {5000, RunwaySpan{2, 8000, 11500}},
        {119999.5, RunwaySpan{7, 120000, 123500}},
        {121000, RunwaySpan{7, 120000, 123500}},
        {123500.001, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const auto span = runway_under_or_ahead(c.position);
        ASSERT_EQ(span.has_value(), c.span.has_value());
        // Both are empty here, as the line above made sure, so there are no ends to compare.
        if (!span) continue;
        EXPECT_EQ(span->airport, c.span->airport);
        EXPECT_EQ(span->begin, c.span->begin);
        EXPECT_EQ(span->end, c.span->end);
        // Whatever the span holds, the runway query counts as that airport.
        EXPECT_EQ(landed_on_airport(span->begin), span->airport);
        EXPECT_EQ(landed_on_airport(span->end), span->airport);
        EXPECT_EQ(landed_on_airport((span->begin + span->end) / 2), span->airport);
    }
}

}  // namespace
