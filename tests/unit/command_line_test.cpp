// The pieces every program's command line is read with: whole numbers,
// positive numbers within a bound, and --size.
#include "script/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "script/number_format.h"

namespace {

// Each row compares an optional with an optional, so an accepted 0 stays distinct from a refusal,
// which is nullopt. The third and fourth rows straddle the limit: 18446744073709551615 is 2^64 - 1
// and still fits, one more is refused instead of wrapping to 0.
TEST(CommandLine, WholeNumbersAreDigitsThatFitSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"007", 7},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(whole_number(c.text), c.value);
    }
}

// The replay tool and the benchmark read --size alike, with these messages.
TEST(CommandLine, SizeValues) {
    struct Case {
        const char* text;
        int w;
        int h;
        // Null marks a row that must be accepted. Otherwise this is the whole expected message,
        // and w and h are not looked at.
        const char* error;
    };
    // The messages pin the split at the first lowercase x: "800x600x2" leaves "600x2" as the
    // height, and "800x" leaves an empty one.
    const Case cases[] = {
        {"800x600", 800, 600, nullptr},
        {"1x16384", 1, 16384, nullptr},
        {"800", 0, 0, "--size must be WIDTHxHEIGHT: \"800\""},
        {"800X600", 0, 0, "--size must be WIDTHxHEIGHT: \"800X600\""},
        {"0x600", 0, 0, "--size width out of range (1 to 16384): \"0\""},
        {"800x16385", 0, 0, "--size height out of range (1 to 16384): \"16385\""},
        {"99999999999999999999999x1", 0, 0, "--size width out of range (1 to 16384): \"99999999999999999999999\""},
        {"800x", 0, 0, "--size height must be a positive whole number: \"\""},
        {"-800x600", 0, 0, "--size width must be a positive whole number: \"-800\""},
        {"800x600x2", 0, 0, "--size height must be a positive whole number: \"600x2\""},
        // A number too large that goes on with other characters is no number at all.
        {"123456789012x1", 0, 0, "--size width out of range (1 to 16384): \"123456789012\""},
        {"12345678901a2x1", 0, 0, "--size width must be a positive whole number: \"12345678901a2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.error) {
            const WindowSize size = size_value(c.text);
            EXPECT_EQ(size.w, c.w);
            EXPECT_EQ(size.h, c.h);
            continue;
        }
        // ADD_FAILURE does not throw, so a wrongly accepted size is reported and the loop goes on
        // to the next row.
        try {
            size_value(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            // The std::string makes this compare characters; two C strings would be compared by
            // address.
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

}  // namespace
