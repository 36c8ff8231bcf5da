// Numbers as the panels write them, and the whole-number rounding used by
// the cloud spawning bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "script/number_format.h"
#include "world/rounding.h"

namespace {

TEST(NumberFormat, FixedPointCorrectlyRoundedHalfToEven) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        // Plain values, no separators, no decimal point with 0 decimals.
        {0, 0, "0"},
        {11608, 0, "11608"},
        {8000, 0, "8000"},
        {1234567.891, 1, "1234567.9"},
        {100.2, 0, "100"},
        {0, 1, "0.0"},
        {7.5, 1, "7.5"},
        // Exact halves go to the even digit.
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {123456789.5, 0, "123456790"},
        {0.25, 1, "0.2"},
        {0.75, 1, "0.8"},
        // Rounded from the exact double: 0.35 is a little below, 0.45 a little above.
        {0.35, 1, "0.3"},
        {0.45, 1, "0.5"},
        {2.675, 2, "2.67"},
        // Negative values keep their sign, also when they round to zero.
        {-0.04, 1, "-0.0"},
        {-0.4, 0, "-0"},
        {-0.5, 0, "-0"},
        {-1.5, 0, "-2"},
        {-100.2, 0, "-100"},
        {-1e-300, 1, "-0.0"},
        {-12.25, 1, "-12.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SCOPED_TRACE(c.decimals);
        EXPECT_EQ(format_fixed(c.value, c.decimals), c.text);
    }
}

TEST(NumberFormat, RoundHalfEven) {
    struct Case {
        double value;
        std::int64_t rounded;
    };
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {1000.5, 1000},
        {1500.75, 1501},
        {1501.5, 1502},
        {252.5, 252},
        {0.49999999999999994, 0},
        {177.6, 178},
        {-3.4, -3},
        {4.5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(round_half_even(c.value), c.rounded);
    }
}

}  // namespace
