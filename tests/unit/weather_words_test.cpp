// The weather as scripts and command lines name it: what each gives, what is
// refused, and a recording's line read back to the same figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "session/options.h"
#include "script/flight_script.h"
#include "script/weather_words.h"

namespace {

// Feeds the script from a string, so a case needs no file on disk. A ScriptError is not caught
// here and reaches the calling test.
FlightScript parse(const std::string& text) {
    std::istringstream in(text);
    return parse_script(in);
}

TEST(WeatherStatement, GivesTheWindAndGusts) {
    struct Case {
        const char* line;
        double wind, gusts;
    };
    // The presets' gusts are 0.154 of their wind, as in 10 * 0.154 = 1.54 for gusty. That tie
    // belongs to the presets alone: "wind -8" by itself leaves the gusts at 0. The two parts may
    // come in either order, a tab separates words as a space does, and text after # is ignored.
    for (const Case c : {Case{"weather calm", 0, 0}, Case{"weather breezy", 5, 0.77}, Case{"weather gusty", 10, 1.54},
                         Case{"weather stormy", 15, 2.31}, Case{"weather wind -8", -8, 0},
                         Case{"weather gusts 1.5 wind 12.25", 12.25, 1.5}, Case{"weather wind 1e-05", 1e-05, 0},
                         Case{"weather\twind 40 gusts 10 # the most", 40, 10}, Case{"weather wind -0", 0, 0}}) {
        // The frame line follows the weather because a weather statement after the first frame
        // line is refused.
        const FlightScript script = parse(std::string(c.line) + "\n1 -\n");
        // Has to be an ASSERT: the lines below dereference the optional, which must not happen
        // when it is empty.
        ASSERT_TRUE(script.weather) << c.line;
        // Compared exactly, without a tolerance: the figure read must be the same double the
        // compiler makes of the literal. Since -0.0 == 0.0, the "-0" case does not pin the sign of
        // zero.
        EXPECT_EQ(script.weather->wind, c.wind) << c.line;
        EXPECT_EQ(script.weather->gusts, c.gusts) << c.line;
        EXPECT_FALSE(script.weather->microburst);
    }
    // A script that says nothing about weather leaves the optional empty, which is distinct from
    // "weather calm", where settings are present and both figures are 0.
    EXPECT_FALSE(parse("seed 1\n1 -\n").weather);
}

TEST(WeatherStatement, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* script;
        long line;
        const char* message;
    };
    // A value fails in one of two ways: 41 is a number beyond the limit, while "+3", "inf", "nan"
    // and "3km" do not count as numbers at all. A preset takes no parts after it, so "calm wind 3"
    // stops at "wind". The line reported is that of the offending statement, hence 3 for the late
    // one and 2 for the repeated one.
    for (const Case c : {
             Case{"weather\n", 1, "\"weather\" needs a value"},
             Case{"weather foggy\n", 1, "unknown weather \"foggy\""},
             Case{"weather wind\n", 1, "\"wind\" needs a value"},
             Case{"weather wind 41\n", 1, "wind out of range (-40 to 40): 41"},
             Case{"weather wind x\n", 1, "wind is not a number: \"x\""},
             Case{"weather wind +3\n", 1, "wind is not a number: \"+3\""},
             Case{"weather wind inf\n", 1, "wind is not a number: \"inf\""},
             Case{"weather wind nan\n", 1, "wind is not a number: \"nan\""},
             Case{"weather wind 3km\n", 1, "wind is not a number: \"3km\""},
             Case{"weather gusts -1\n", 1, "gust intensity out of range (0 to 10): -1"},
             Case{"weather wind 1 wind 2\n", 1, "\"wind\" given twice"},
             Case{"weather calm wind 3\n", 1, "unexpected \"wind\""},
             Case{"weather wind 1 gusts 1 x\n", 1, "unexpected \"x\""},
             Case{"seed 1\n1 -\nweather breezy\n", 3, "\"weather\" must come before the first frame line"},
             Case{"weather calm\nweather calm\n", 2, "\"weather\" given twice"},
         }) {
        try {
            // Reaching the next line means nothing was thrown, so the failure is recorded there
            // and the loop goes on to the remaining cases.
            parse(c.script);
            ADD_FAILURE() << c.script << " accepted";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line, c.line) << c.script;
            EXPECT_STREQ(error.what(), c.message) << c.script;
        }
    }
}

TEST(WeatherStatement, ARecordingsLineReadsBackExactly) {
    // Neither 0.1 nor 1.0 / 3 has an exact binary form, so the words must carry enough digits to
    // lead back to the same double; six digits of a third would not. The 1e-300 case fails if
    // small figures are rounded to 0, and the last case covers default settings.
    for (const WeatherSettings s : {WeatherSettings{0.1, 1.0 / 3, std::nullopt}, WeatherSettings{-7.25, 0, std::nullopt},
                                    WeatherSettings{40, 1e-300, std::nullopt}, WeatherSettings{}}) {
        const std::string line = "weather " + weather_words(s);
        const FlightScript script = parse(line + "\n1 -\n");
        ASSERT_TRUE(script.weather) << line;
        EXPECT_EQ(*script.weather, s) << line;
    }
}

// Puts a program name in front, as in main's argv, so that the cases list only the real arguments.
// The vector is taken by value because it is changed here.
GameOptions options(std::vector<const char*> args) {
    args.insert(args.begin(), "flightsim");
    return parse_game_options(static_cast<int>(args.size()), args.data());
}

TEST(WeatherOptions, PresetThenItsPartsReplaced) {
    struct Case {
        std::vector<const char*> args;
        double wind, gusts;
    };
    // A part given on its own replaces only that part of the preset: gusty is 10 and 1.54, and
    // with a wind of 3 it becomes 3 and 1.54, whichever option comes first. Without a preset the
    // part left out is 0. The value may follow "=" or be the next argument, and "-12.5" is read as
    // a value even though it starts with a dash.
    for (const Case& c : {Case{{"--weather", "gusty"}, 10, 1.54}, Case{{"--weather", "gusty", "--wind", "3"}, 3, 1.54},
                          Case{{"--wind=3", "--weather", "gusty"}, 3, 1.54}, Case{{"--gusts", "2"}, 0, 2},
                          Case{{"--wind", "-12.5"}, -12.5, 0}, Case{{"--weather", "calm"}, 0, 0}}) {
        const GameOptions o = options(c.args);
        ASSERT_TRUE(o.weather.settings);
        EXPECT_EQ(o.weather.settings->wind, c.wind) << c.args[0];
        EXPECT_EQ(o.weather.settings->gusts, c.gusts) << c.args[0];
    }
    // No weather option means no settings at all, unlike "--weather calm", which sets both figures
    // to 0.
    EXPECT_FALSE(options({}).weather.settings);
}

TEST(WeatherOptions, RefusedWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // The wording differs from the script's: messages name the option with its dashes, and an
    // unknown preset is answered with the list of known ones. In the last case the wind is within
    // range; it is the combination with --play that is refused.
    for (const Case& c : {
             Case{{"--weather", "foggy"}, "unknown weather \"foggy\" (calm, breezy, gusty or stormy)"},
             Case{{"--weather", "calm", "--weather", "calm"}, "--weather given twice"},
             Case{{"--wind"}, "--wind needs a value"},
             Case{{"--wind", "-41"}, "--wind out of range (-40 to 40): -41"},
             Case{{"--gusts", "lots"}, "--gusts is not a number: \"lots\""},
             Case{{"--play", "a", "--wind", "3"}, "--play takes the weather from the script, not from --wind"},
         }) {
        try {
            options(c.args);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(WeatherOptions, HelpNamesThem) {
    const std::string help = game_help();
    // Each option is searched for together with its placeholder, so renaming either one in the
    // help text fails the test.
    for (const char* option : {"--weather NAME", "--wind SPEED", "--gusts SIGMA"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
