// The help's controls follow the keys as bound; with today's keys they read
// as they always have.
#include "aids/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/challenges.h"

namespace {

// Changing a default key or rewording a line fails here, as the lines are compared as whole
// strings, column spaces included.
TEST(HelpText, TodaysKeysReadAsBefore) {
    const std::vector<std::string> lines = controls_lines();
    const std::vector<std::string> before{
        "Controls:",
        "  Up / Down      thrust up / down; on the ground Down goes on",
        "                 into reverse thrust",
        "  Left / Right   nose up / nose down",
        "  W              gear up (in the air only) / down",
        "  S              spoilers, while held",
        "  D              wheel brakes, while held",
        "  Q / A          flaps out / in",
        "  P, Pause       pause / resume; Esc: pause menu",
        "  F1             help: controls and limits; the game waits",
        "  F2             flight-assist panel on / off",
        "  M              sound off / on",
        "  F11, F12       fullscreen on / off, screenshot",
    };
    // Must stop the test when there are too few lines: the next line steps 13 entries on from
    // begin(), which would run past the end of a shorter vector. Lines after those 13 are not
    // compared.
    ASSERT_GE(lines.size(), before.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(before.size())), before);
}

TEST(HelpText, ShowsTheKeysAsBound) {
    // Each bind_key must return an empty string before the test goes on, since the lines expected
    // below hold only if all four keys were bound.
    KeyBindings keys = default_bindings();
    ASSERT_EQ(bind_key(keys, Action::thrust_up, "Keypad 8"), "");
    ASSERT_EQ(bind_key(keys, Action::thrust_down, "Keypad 2"), "");
    ASSERT_EQ(bind_key(keys, Action::gear, "Left Shift"), "");
    ASSERT_EQ(bind_key(keys, Action::help, "H"), "");
    const std::vector<std::string> lines = controls_lines(keys);
    // Matches a whole line, so the padding counts too.
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // A name too long for the column keeps one space before the words.
    EXPECT_TRUE(has("  Keypad 8 / Keypad 2 thrust up / down; on the ground Keypad 2 goes on"));
    // The words start after a 15-character key column: "Left Shift" takes 10 and gets 5 spaces,
    // "H" takes 1 and gets 14. "Keypad 8 / Keypad 2" above is 19 long and overflows it.
    EXPECT_TRUE(has("  Left Shift     gear up (in the air only) / down"));
    EXPECT_TRUE(has("  H              help: controls and limits; the game waits"));
    // Looks through the whole text, so a line still showing the old keys fails even when the new
    // one is there as well.
    EXPECT_EQ(controls_help_text(keys).find("  Up / Down"), std::string::npos);
}

// What wins: the three objectives in a free flight, and in a challenge its
// own landing, on the airport its table names (glide: 3, circuit: 2).
TEST(HelpText, SaysWhatWinsTheFlightFlown) {
    // The size is tested first because lines.end() minus a longer last would point before the
    // beginning. Only the closing lines are compared, so the limits listed above them may change
    // freely.
    const auto ends_with = [](const std::vector<std::string>& lines, const std::vector<std::string>& last) {
        return lines.size() >= last.size() &&
               std::equal(last.begin(), last.end(), lines.end() - static_cast<long>(last.size()));
    };
    EXPECT_TRUE(ends_with(limits_lines(), {"To win: take off, reach the target altitude and stop (below 5 m/s)",
                                           "  on the runway of another airport, in any order"}));
    EXPECT_TRUE(ends_with(limits_lines(find_challenge("glide")),
                          {"To win the challenge glide: land and stop (below 5 m/s)", "  on airport 3's runway"}));
    EXPECT_TRUE(ends_with(limits_lines(find_challenge("circuit")),
                          {"To win the challenge circuit: land and stop (below 5 m/s)", "  on airport 2's runway"}));
    // A challenge is won by its landing alone, so no line may mention the free flight's altitude
    // objective.
    for (const std::string& line : limits_lines(find_challenge("approach")))
        EXPECT_EQ(line.find("target altitude"), std::string::npos) << line;
}

}  // namespace
