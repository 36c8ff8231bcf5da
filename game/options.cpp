/*
 * Reads the game's command line into a GameOptions and builds the help text. parse_game_options
 * walks the arguments once, splitting off an attached value where there is one, and throws at the
 * first argument it cannot accept; pairs of options that exclude each other are tested after the
 * walk, when their order no longer matters. The usage line and the help strings are written by
 * hand, so a change to the parser's options has to be repeated in them.
 */
#include "game/options.h"

#include <string_view>

#include "game/help_text.h"
#include "game/printable.h"

// The extern declaration in the header gives this constant external linkage; without it a const at
// this level would be private to this file and uses elsewhere would not link.
const char* const GAME_USAGE = "usage: flightsim [--record FILE | --play FILE] [--seed N] [--assist] [--help] [--version]";

namespace {

constexpr const char* OPTIONS_HELP =
    "Options:\n"
    "  --record FILE  write the flight to FILE as a flight script (seed, target,\n"
    "                 window size, frame times, held keys, resizes), to watch it\n"
    "                 again with --play or replay it with flightsim-replay\n"
    "  --play FILE    fly the flight script FILE in the window at its recorded pace;\n"
    "                 the keys do nothing, closing the window ends it\n"
    "  --seed N       seed the random source (clouds, target altitude) with N,\n"
    "                 0 to 18446744073709551615; by default a fresh seed each run\n"
    "  --assist       show the flight-assist panel from the start (F2 toggles it)\n"
    "  --help         print this help and exit\n"
    "  --version      print the version and exit\n";

constexpr const char* END_SCREEN_HELP =
    "On the end screen any mouse button ends the game; closing the window ends it at once.\n";

constexpr const char* STATUS_HELP =
    "Exit status: 0 when the game ends or its window is closed, 1 on a failure\n"
    "(a missing image, no desktop, a recording that cannot be written), 2 on a\n"
    "bad command line or a --play script that cannot be read or has an error.\n";

// A plain decimal number that fits 64 bits: no sign, no spaces.
std::optional<std::uint64_t> whole_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned overflow would wrap round silently. After
        // 1844674407370955161 a digit 5 still fits, giving the largest 64-bit value, while a 6
        // lowers the bound to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // Leading zeros are accepted, so "007" gives 7.
    return value;
}

std::string quoted(std::string_view text) { return "\"" + printable(text) + "\""; }

}  // namespace

GameOptions parse_game_options(int argc, const char* const* argv) {
    GameOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // --name=value is read as --name value.
        std::optional<std::string_view> attached;
        // Only arguments with two dashes are split, at the first equals sign, so a value may
        // contain further ones: --record=a=b names the file "a=b". An empty value, as in --seed=,
        // still counts as attached and does not fall through to the next argument.
        if (arg.starts_with("--"))
            if (const auto equals = arg.find('='); equals != std::string_view::npos) {
                attached = arg.substr(equals + 1);
                arg = arg.substr(0, equals);
            }
        // Taking the next argument moves i on, so the loop does not read it again as an option.
        // Call this at most once per option, and only after the test for a repeated one.
        const auto value = [&]() -> std::string_view {
            if (attached) return *attached;
            if (i + 1 >= argc) throw OptionError(std::string(arg) + " needs a value");
            return argv[++i];
        };
        const auto no_value = [&] {
            if (attached) throw OptionError(std::string(arg) + " takes no value");
        };

        if (arg == "--help") {
            no_value();
            options.help = true;
        } else if (arg == "--version") {
            no_value();
            options.version = true;
        } else if (arg == "--assist") {
            no_value();
            options.assist = true;
        } else if (arg == "--seed") {
            if (options.seed) throw OptionError("--seed given twice");
            const std::string_view text = value();
            options.seed = whole_number(text);
            // An empty, malformed or too large number comes back without a value, so this one test
            // covers all three.
            if (!options.seed)
                throw OptionError("--seed must be a whole number from 0 to 18446744073709551615: " + quoted(text));
        } else if (arg == "--record") {
            if (options.record) throw OptionError("--record given twice");
            const std::string_view path = value();
            if (path.empty()) throw OptionError("--record needs a file name");
            options.record = std::string(path);
        } else if (arg == "--play") {
            if (options.play) throw OptionError("--play given twice");
            const std::string_view path = value();
            if (path.empty()) throw OptionError("--play needs a file name");
            options.play = std::string(path);
        } else if (arg.starts_with("-")) {
            // Quotes argv[i] because arg may have lost its attached value by now, and the message
            // should show what was typed.
            throw OptionError("unknown option " + quoted(argv[i]));
        } else {
            throw OptionError("unexpected argument " + quoted(arg));
        }
    }
    // Returns before the tests of pairs, so --help together with both --play and --record still
    // gives the help. Errors found during the walk come first, however.
    if (options.help || options.version) return options;
    // A script brings its own seed, and watching it is not a flight to record.
    if (options.play && options.record) throw OptionError("--play and --record cannot be used together");
    if (options.play && options.seed) throw OptionError("--play takes the seed from the script, not from --seed");
    return options;
}

std::string game_help() {
    // The first piece is made a std::string because two character pointers cannot be joined with
    // +.
    return std::string(GAME_USAGE) +
           "\n\nFly a twin-engine airliner in a side view: take off from the first airport,\n"
           "climb to the altitude you are given, and land on the runway of another airport.\n\n" +
           OPTIONS_HELP + "\n" + controls_help_text() + END_SCREEN_HELP + "\n" + STATUS_HELP;
}
