// Challenge starts, the start statement of flight scripts, and the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "flight/plane.h"
#include "core/challenges.h"
#include "session/options.h"
#include "script/flight_script.h"
#include "script/weather_words.h"
#include "weather/weather.h"
#include "world/world.h"

namespace {

FlightScript parse(const std::string& text) {
    std::istringstream in(text);
    return parse_script(in);
}

// The program's name goes in front, as in a real argv, so the tests list only the arguments. The
// vector is taken by value, so the caller's list stays as it was.
GameOptions options(std::vector<const char*> args) {
    args.insert(args.begin(), "flightsim");
    return parse_game_options(static_cast<int>(args.size()), args.data());
}

TEST(Challenges, StartsAreConsistentStatesOfTheAircraft) {
    for (const Challenge& c : CHALLENGES) {
        SCOPED_TRACE(c.name);
        Plane plane(960);
        set_challenge_state(plane, c);
        // A start in the air: its path angle is the one its speeds give, as
        // the flight step works it out, and the first step moves it on.
        Plane stepped = plane;
        // One step is enough to compare: at 118 m/s, 0.017 s moves the plane about 2 m, checked to
        // within 1 cm. The step runs on a copy, so `plane` keeps the state the challenge set.
        stepped.update_physics(0.017);
        EXPECT_FALSE(stepped.crashed);
        if (c.altitude > 0) {
            EXPECT_NEAR(plane.slope, stepped.slope, 1e-9);
            EXPECT_NEAR(stepped.position, c.position + c.horizontal_speed * 0.017, 0.01);
            EXPECT_GT(stepped.altitude, 0);
            EXPECT_EQ(landed_on_airport(c.position), 0) << "starts over a runway";
        }
        // The runway to land on lies ahead.
        const auto runway = runway_under_or_ahead(c.position + 1);
        // An assertion, not an expectation, because the next line dereferences the result. The
        // runway found may belong to an airport before the challenge's own, hence "at most" below.
        ASSERT_TRUE(runway);
        EXPECT_LE(runway->airport, c.airport);
        // The objective names the airport and is met only there, stopped.
        const Objectives o = challenge_objectives(c, 1000);
        EXPECT_EQ(o.objectives[2], "Land and stop on airport " + std::to_string(c.airport) + "'s runway");
        Plane stopped(960);
        // Airports are numbered from 1 but the array from 0, so airport 2 is AIRPORTS[1]. The
        // plane stands 1000 m past that airport's position.
        stopped.position = AIRPORTS[static_cast<std::size_t>(c.airport - 1)] + 1000;
        // Stopped does not mean exactly zero: 4 m/s still meets the objective and 6 m/s does not.
        stopped.horizontal_speed = 4;
        EXPECT_TRUE(o.conditions[2](stopped));
        stopped.horizontal_speed = 6;
        EXPECT_FALSE(o.conditions[2](stopped));
        stopped.horizontal_speed = 0;
        // Picks an airport that is never the challenge's own: the third when that is airport 2,
        // otherwise the second. With the speed at 0, only the place can make the condition fail.
        stopped.position = AIRPORTS[static_cast<std::size_t>(c.airport == 2 ? 2 : 1)] + 1000;
        EXPECT_FALSE(o.conditions[2](stopped)) << "met on another airport";
    }
    EXPECT_EQ(find_challenge("nope"), nullptr);
    const std::string list = challenge_list();
    // The space after the name keeps it from matching the beginning of a longer name.
    for (const Challenge& c : CHALLENGES) EXPECT_NE(list.find(std::string(c.name) + " "), std::string::npos);
}

TEST(Challenges, StartStatement) {
    EXPECT_EQ(parse("seed 1\nstart glide\n3 -\n").start, "glide");
    EXPECT_EQ(parse("3 -\n").start, std::nullopt);
    // `line` is where the error must be reported, counted from 1. For a repeated or late "start"
    // that is the offending second line, not the first.
    struct Bad {
        const char* script;
        long line;
        const char* message;
    } cases[] = {
        {"start\n", 1, "\"start\" needs a value"},
        {"start landing\n", 1, "unknown start \"landing\""},
        {"start glide\nstart glide\n", 2, "\"start\" given twice"},
        {"1 -\nstart glide\n", 2, "\"start\" must come before the first frame line"},
        {"start glide circuit\n", 1, "unexpected \"circuit\""},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            parse(c.script);
            // Reached only when parse throws nothing, so a script that is wrongly accepted fails
            // the case.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(Challenges, CommandLine) {
    EXPECT_EQ(options({"--challenge", "approach"}).challenge, "approach");
    EXPECT_EQ(options({"--challenge=list"}).challenge, "list");
    const GameOptions all = options({"--scores"});
    EXPECT_TRUE(all.scores);
    EXPECT_EQ(all.scores_of, std::nullopt);
    // A word after --scores is taken as the challenge's name, but a following option is not:
    // "--scores --no-save" still sets no_save.
    EXPECT_EQ(options({"--scores", "glide", "--no-save"}).scores_of, "glide");
    EXPECT_TRUE(options({"--scores", "--no-save"}).no_save);
    EXPECT_EQ(options({"--challenge", "glide", "--ghost", "best"}).ghost, "best");
    // Each command line must be refused with exactly this text. The same unknown name gets a hint
    // about the list after --challenge but not after --scores.
    struct Refused {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--challenge", "land"}, "unknown challenge \"land\" (--challenge list names them)"},
        {{"--challenge", "glide", "--challenge", "glide"}, "--challenge given twice"},
        {{"--scores", "land"}, "unknown challenge \"land\""},
        {{"--play", "a", "--challenge", "glide"}, "--play takes the start from the script, not from --challenge"},
        {{"--ghost", "best"}, "--ghost best needs --challenge NAME"},
        {{"--no-save=1"}, "--no-save takes no value"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            options(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace

// The weather challenges start at the approach's 118 m/s through the air:
// their ground speed is that less the steady wind at the start's height.
TEST(Challenges, WeatherStartsHoldTheApproachAirspeed) {
    // Counted because the loop skips challenges without weather: if weather_on turned them all
    // away, no airspeed would be checked and the test would still pass.
    int with_weather = 0;
    for (const Challenge& c : CHALLENGES) {
        if (!weather_on(c.weather)) continue;
        SCOPED_TRACE(c.name);
        ++with_weather;
        Plane plane(960);
        set_challenge_state(plane, c);
        Weather weather(c.weather, 1);
        // Must come before blow_on, or gusts would be part of the wind the airspeed is checked
        // with.
        weather.settings.gusts = 0;  // the steady part only
        // Puts the wind on the plane, which airspeed() then takes into account. With a steady 10
        // m/s headwind, for example, a ground speed of 108 m/s gives the expected 118.
        blow_on(weather, plane, 0.017);
        EXPECT_NEAR(plane.airspeed(), 118, 1.5);
    }
    EXPECT_EQ(with_weather, 3);
}
