// The game's command line: what each argument list gives, and which are refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "session/options.h"

namespace {

// Builds an argument list shaped like the one main receives and hands it to the parser. The vector
// is taken by value, so putting the program name in front leaves the caller's row untouched. A
// refused command line leaves here as a UsageError.
GameOptions parse(std::vector<const char*> args) {
    // The program name takes place 0, so the row's own arguments start at 1 as on a real command
    // line.
    args.insert(args.begin(), "flightsim");
    return parse_game_options(static_cast<int>(args.size()), args.data());
}

// What one argument list should give. The two file names default to nothing, so a row lists them
// only when it expects them.
struct Accepted {
    std::vector<const char*> args;
    bool help;
    bool version;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> record = std::nullopt;
    std::optional<std::string> play = std::nullopt;
};

TEST(GameOptions, Accepted) {
    // 18446744073709551615 is 2^64 - 1, the largest seed that fits. In "--record=-x" the value may
    // start with a dash because the equals sign ties it to its option.
    const std::vector<Accepted> cases = {
        {{}, false, false, std::nullopt},
        {{"--help"}, true, false, std::nullopt},
        {{"-h"}, true, false, std::nullopt},
        {{"--version"}, false, true, std::nullopt},
        {{"--seed", "0"}, false, false, 0},
        {{"--seed=42"}, false, false, 42},
        {{"--seed", "18446744073709551615"}, false, false, UINT64_MAX},
        {{"--version", "--seed", "7", "--help"}, true, true, 7},
        {{"--record", "my flight.flight", "--seed", "3"}, false, false, 3, "my flight.flight"},
        {{"--record=-x"}, false, false, std::nullopt, "-x"},
        {{"--play", "rec.flight"}, false, false, std::nullopt, std::nullopt, "rec.flight"},
        // Where a flight taken over from the recording goes.
        {{"--play", "rec.flight", "--record", "mine.flight"}, false, false, std::nullopt, "mine.flight", "rec.flight"},
        // --help wins over a command line it would refuse.
        {{"--play", "a", "--record", "b", "--help"}, true, false, std::nullopt, "b", "a"},
    };
    for (const Accepted& c : cases) {
        // Rows carry no name, so a failure is traced by its arguments joined into one line.
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const GameOptions o = parse(c.args);
        // Every field is compared in every row, so an option that also disturbs another one's
        // field is caught.
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.version, c.version);
        EXPECT_EQ(o.seed, c.seed);
        EXPECT_EQ(o.record, c.record);
        EXPECT_EQ(o.play, c.play);
    }
}

struct Refused {
    std::vector<const char*> args;
    const char* message;
};

TEST(GameOptions, RefusedWithOneLine) {
    // The expected text for "--fly=\x1b[2J" has a doubled backslash: the message must spell the
    // control byte as the four visible characters \x1b instead of repeating it raw.
    // 18446744073709551616 is one past the largest seed, and a repeated --seed is refused even
    // when both values agree.
    const std::vector<Refused> cases = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--fly=\x1b[2J"}, "unknown option \"--fly=\\x1b[2J\""},
        {{"map.flight"}, "unexpected argument \"map.flight\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-1"}, "--seed must be a whole number from 0 to 18446744073709551615: \"-1\""},
        {{"--seed", "18446744073709551616"},
         "--seed must be a whole number from 0 to 18446744073709551615: \"18446744073709551616\""},
        {{"--seed="}, "--seed must be a whole number from 0 to 18446744073709551615: \"\""},
        {{"--seed", "1", "--seed", "1"}, "--seed given twice"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--record"}, "--record needs a value"},
        {{"--record="}, "--record needs a file name"},
        {{"--record", "a", "--record", "b"}, "--record given twice"},
        {{"--play", "a", "--play", "b"}, "--play given twice"},
        {{"--seed", "1", "--play", "a"}, "--play takes the seed from the script, not from --seed"},
        {{"--menu=yes"}, "--menu takes no value"},
        {{"--menu", "--record", "a"}, "--menu chooses the flight itself: --record cannot be used with it"},
        {{"--challenge", "glide", "--menu"}, "--menu chooses the flight itself: --challenge cannot be used with it"},
        {{"--menu", "--ghost", "best"}, "--menu chooses the flight itself: --ghost cannot be used with it"},
        {{"--menu", "--scores"}, "--menu chooses the flight itself: --scores cannot be used with it"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            parse(c.args);
            // Reached only when parse returns normally. It records the failure without stopping,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(GameOptions, TheMenuTakesTheRunsOwnOptions) {
    EXPECT_FALSE(parse({}).menu) << "no option: the flight at once";
    // The same --seed and --play pair is refused without --menu.
    const GameOptions o = parse({"--menu", "--play", "demo.flight", "--seed", "5", "--assist", "--no-save"});
    EXPECT_TRUE(o.menu);
    EXPECT_EQ(o.play, "demo.flight") << "the menu's flights flown by the script";
    EXPECT_EQ(o.seed, 5u) << "with --menu, --play brings no seed of its own to refuse";
    EXPECT_TRUE(o.assist);
    EXPECT_TRUE(o.no_save);
}

TEST(GameOptions, SoundLevelAndMute) {
    EXPECT_EQ(parse({}).volume, 100);
    EXPECT_FALSE(parse({}).mute);
    EXPECT_TRUE(parse({"--mute"}).mute);
    EXPECT_EQ(parse({"--volume", "0"}).volume, 0);
    EXPECT_EQ(parse({"--volume=37", "--mute"}).volume, 37);
    EXPECT_EQ(parse({"--volume", "100"}).volume, 100);
    // 101 is just past the range, "1e2" would be 100 if read as a floating-point number, and the
    // last value is too large even for 64 bits.
    for (const char* bad : {"101", "-1", "", "50%", "1e2", "99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        try {
            parse({"--volume", bad});
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "--volume must be a whole number from 0 to 100: \"" + std::string(bad) + "\"");
        }
    }
    EXPECT_THROW(parse({"--volume", "5", "--volume", "6"}), UsageError);
    EXPECT_THROW(parse({"--mute=yes"}), UsageError);
}

TEST(GameOptions, HelpNamesEveryOptionAndTheFlyingKeys) {
    const std::string help = game_help();
    // A backward search from position 0 can match only there, so this asks that the help begin
    // with the usage text.
    EXPECT_EQ(help.rfind(GAME_USAGE, 0), 0u);
    for (const char* word : {"--record FILE", "--play FILE", "--seed N", "--help", "--version", "Up / Down",
                             "Left / Right", "W ", "S ", "D ", "Q / A", "--mute", "--volume N", "M  ", "Exit status"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(GameOptions, NoConfigAndAGivenVolumeAreKnown) {
    EXPECT_FALSE(parse({}).no_config);
    EXPECT_FALSE(parse({}).volume_given);
    EXPECT_TRUE(parse({"--no-config"}).no_config);
    // 100 is also the default, so the volume alone could not tell that the player chose it.
    EXPECT_TRUE(parse({"--volume", "100"}).volume_given);
    EXPECT_THROW(parse({"--no-config=yes"}), UsageError);
}

TEST(GameOptions, HelpShowsTheKeysAsBound) {
    KeyBindings keys = default_bindings();
    // An empty string means the key was bound. The test stops otherwise, since the help below
    // would show the wrong keys.
    ASSERT_EQ(bind_key(keys, Action::fly_again, "Return"), "");
    ASSERT_EQ(bind_key(keys, Action::flaps_out, "E"), "");
    const std::string help = game_help(keys);
    EXPECT_NE(help.find("On the end screen Return flies again"), std::string::npos);
    // Only the flaps-out key was changed, so A keeps its default place beside the new E.
    EXPECT_NE(help.find("  E / A          flaps out / in"), std::string::npos);
    EXPECT_NE(help.find("settings.conf"), std::string::npos);
    // Without an argument the help still shows the default R: rebinding the local copy changes
    // nothing shared.
    EXPECT_NE(game_help().find("On the end screen R flies again"), std::string::npos);
}

}  // namespace
