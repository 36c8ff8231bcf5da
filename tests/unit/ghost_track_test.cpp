// Where a recorded flight was at a time since its start.
#include "practice/ghost_track.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

FlightScript parse(const std::string& text) {
    std::istringstream in(text);
    return parse_script(in);
}

TEST(GhostTrack, PointAtATimeSinceTheStart) {
    const auto track = ghost_track(parse("dt 10\n3 up\ndt 20\n2 up\n"));
    ASSERT_EQ(track.size(), 5u);
    EXPECT_EQ(track.back().time_ms, 70);
    const std::pair<std::int64_t, long> cases[] = {
        {0, -1},  {9, -1},                // before the first frame ends: none yet
        {10, 0},  {19, 0},      {30, 2},  // the last frame that ended by then
        {69, 3},  {70, 4},      {90, 4},  // the last point holds for one more frame...
        {91, -1}, {100000, -1},           // ...then the recording has ended
    };
    for (const auto& [time, index] : cases) {
        SCOPED_TRACE(time);
        const GhostPoint* at = ghost_at(track, time);
        if (index < 0)
            EXPECT_EQ(at, nullptr);
        else
            EXPECT_EQ(at, &track[static_cast<std::size_t>(index)]);
    }
    EXPECT_EQ(ghost_at({}, 10), nullptr);
}

TEST(GhostTrack, FliesTheChallengeStartAndStopsAtTheEnd) {
    // A dive from the short final: the track starts where the challenge does
    // and ends in the crash, however many frames the script still has.
    const auto track = ghost_track(parse("start short-final\n100000 right\n"));
    ASSERT_FALSE(track.empty());
    EXPECT_NEAR(track.front().position, 5002, 1);
    EXPECT_NEAR(track.front().altitude, 160, 1);
    EXPECT_LT(track.size(), 10000u);
    EXPECT_EQ(track.back().altitude, 0);
}

}  // namespace
