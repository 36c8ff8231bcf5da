// The game flies a stall of the machine as half a second at most.
#include <gtest/gtest.h>

#include "app/frame_limiter.h"

TEST(FrameTime, AFrameLongerThanHalfASecondCountsAsHalfASecond) {
    const std::pair<int, int> cases[] = {{1, 1},     {17, 17},   {499, 499}, {500, 500},
                                         {501, 500}, {632, 500}, {947, 500}, {60000, 500}};
    for (const auto& [measured, flown] : cases) EXPECT_EQ(flown_frame_ms(measured), flown) << measured << " ms";
}
