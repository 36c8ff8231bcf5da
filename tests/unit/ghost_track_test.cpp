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

// The ghost flown lazily is where the whole track says, at every time, as
// the game's clock moves on and again after it starts over (a new flight).
TEST(GhostFlight, FlownLazilyItIsWhereTheTrackSays) {
    const FlightScript script = parse("seed 3\nstart short-final\ndt 10\n30 up\ndt 20\n40 up q\n");
    const auto track = ghost_track(script);
    GhostFlight ghost = ghost_flight(script);
    for (int pass = 0; pass < 2; ++pass)
        for (std::int64_t time = 0; time <= track.back().time_ms + 50; time += 7) {
            SCOPED_TRACE(std::to_string(pass) + " at " + std::to_string(time));
            fly_ghost_to(ghost, time);
            const GhostPoint* lazy = ghost_point(ghost, time);
            const GhostPoint* whole = ghost_at(track, time);
            ASSERT_EQ(lazy == nullptr, whole == nullptr);
            if (!lazy) continue;
            EXPECT_EQ(lazy->time_ms, whole->time_ms);
            EXPECT_EQ(lazy->position, whole->position);
            EXPECT_EQ(lazy->altitude, whole->altitude);
            EXPECT_EQ(lazy->pitch, whole->pitch);
        }
}

// A recording of thirty million frames costs no more than the frames the
// game has reached: a second of flight flies a second of the ghost.
TEST(GhostFlight, ALongRecordingIsFlownOnlyAsFarAsTheGame) {
    GhostFlight ghost = ghost_flight(parse("dt 17\n10000000 up\n10000000 up\n10000000 up\n"));
    fly_ghost_to(ghost, 1000);
    EXPECT_EQ(ghost.flight.frame, 1000 / 17);
    ASSERT_NE(ghost_point(ghost, 1000), nullptr);
    EXPECT_EQ(ghost_point(ghost, 1000)->time_ms, 1000 / 17 * 17);
}

}  // namespace
