/*
 * Turns the command line into a GameOptions and builds the --help text. parse_game_options works
 * in two passes: a loop reads each argument by itself and throws UsageError on a bad value, then
 * checks after the loop refuse options that cannot go together, so the order in which they were
 * typed does not matter there. No path is opened here; file names are only stored. game_help joins
 * the fixed texts below with the parts that depend on the key bindings. Those texts are written by
 * hand, so a new option needs a branch in the loop and a line in the help.
 */
#include "session/options.h"

#include <string_view>
#include <utility>

#include "core/challenges.h"
#include "aids/help_text.h"
#include "script/command_line.h"
#include "script/number_format.h"

// The header's extern declaration gives this constant external linkage; without that include, a
// const at namespace scope would be private to this file. game_help also prints it as its first
// lines.
const char* const GAME_USAGE =
    "usage: flightsim [--menu] [--record FILE] [--play FILE] [--seed N] [--assist] [--challenge NAME|list] "
    "[--ghost FILE|best] [--no-save] [--scores [NAME]] [--present WAY] [--weather NAME] [--wind SPEED] [--gusts SIGMA] [--mute] [--volume N] [--no-config] [-h | --help] [--version]";

namespace {

// The list goes on with WEATHER_OPTIONS_HELP and SOUND_OPTIONS_HELP, so it ends in a single
// newline; a blank line here would split the list in two.
constexpr const char* OPTIONS_HELP =
    "Options:\n"
    "  --menu         open the title menu: the free flight, the challenges with your\n"
    "                 best scores, the kept landings (watch, fly against, delete),\n"
    "                 the settings and the help; a flight ends back in the menu.\n"
    "                 With --play FILE the menu's flights are flown by FILE's keys\n"
    "                 and frame times (a demonstration), and kept as your own\n"
    "  --record FILE  write the flight to FILE as a flight script (seed, target,\n"
    "                 window size, frame times, held keys, resizes), to watch it\n"
    "                 again with --play or replay it with flightsim-replay; what a\n"
    "                 killed game left is kept beside it as NAME.recovered-N.flight\n"
    "  --play FILE    watch the flight script FILE in the window at its recorded\n"
    "                 pace, like a film: Space pauses, , and . step a frame, Left\n"
    "                 and Right seek 10 s, PgUp and PgDn 60 s, Home and End go to\n"
    "                 the start and the last 30 s, [ and ] halve and double the\n"
    "                 speed, a click on the timeline seeks, F1 tells the keys, Esc\n"
    "                 leaves; the flying keys do nothing. T takes the controls from\n"
    "                 the frame shown; with --record FILE that flight is written to\n"
    "                 FILE, the played frames first, else it is not recorded\n"
    "  --seed N       seed the random source (clouds, target altitude) with N,\n"
    "                 0 to 18446744073709551615; by default a fresh seed each run\n"
    "  --assist       show the flight assist from the start (F2 toggles it): its\n"
    "                 panel, the descent's side view, glide-path lights and\n"
    "                 predicted touchdown\n"
    "  --challenge NAME  start as a landing challenge (approach, short-final, glide,\n"
    "                 circuit, and in weather gusty-approach, tailwind, windshear);\n"
    "                 --challenge list prints them. Its end shows a landing\n"
    "                 report with a score; the best 10 of each are kept\n"
    "  --ghost FILE   fly against a recorded flight, drawn as a translucent aircraft\n"
    "                 where it was at the same time; --ghost best takes the best kept\n"
    "                 landing of the challenge\n"
    "  --no-save      keep no landing in the scores folder\n"
    "  --scores [NAME]  print the best landings kept (of challenge NAME) and exit\n"
    "  --present WAY  how frames reach the window: auto (the default: the window\n"
    "                 surface unless SDL's renderer draws on a GPU), surface (drawn\n"
    "                 straight into the window's pixels) or texture (uploaded into\n"
    "                 SDL's renderer)\n"
    "";

constexpr const char* SOUND_OPTIONS_HELP =
    "  --mute         start with the sound off (M turns it on and off)\n"
    "  --volume N     the sound's level, 0 to 100, 0.4 dB a step (default 100)\n"
    "  --no-config    neither read nor write the settings file\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n";

// The error message for --volume and the help both spell out 0 to 100, so a new limit must be
// changed there too.
constexpr std::uint64_t MAX_VOLUME = 100;

// The action names are plain text, not taken from the bindings, so a renamed action must be
// changed here by hand.
constexpr const char* SETTINGS_HELP =
    "Settings: the sound's volume and mute, the assist at start, fullscreen and\n"
    "the keys are kept in $XDG_CONFIG_HOME/flightsim/settings.conf (by default\n"
    "~/.config/flightsim/settings.conf), a text file of \"name = value\" lines:\n"
    "volume = 0..100, mute, assist, fullscreen = yes|no, key ACTION = KEY for the\n"
    "actions thrust-up, thrust-down, nose-up, nose-down, gear, spoilers, brakes,\n"
    "flaps-out, flaps-in, pause, help, assist, mute, fly-again, screenshot and\n"
    "fullscreen, with keys named as SDL names them (Up, W, F1, Left Shift). The\n"
    "options above win over it for the run; a file that cannot be used is kept\n"
    "as settings.conf.bad, with a warning, and the defaults are used. F12's\n"
    "screenshots go to $XDG_PICTURES_DIR/flightsim (by default ~/Pictures/flightsim).\n";

// The end screen's keys, with the key bound to fly again.
std::string end_screen_help(const KeyBindings& keys) {
    // The key comes from `keys`, so the help names the key the player has really bound.
    return "On the end screen " + bound_key(keys, Action::fly_again) +
           " flies again (a new flight, a new target altitude; with\n"
           "--record FILE each new flight is written beside FILE as NAME-2, NAME-3...),\n"
           "any mouse button ends the game; closing the window ends it at once.\n";
}

constexpr const char* STATUS_HELP =
    "Exit status: 0 when the game ends or its window is closed (also by another\n"
    "program, or when the display goes away), 1 on a failure (a missing image, no\n"
    "desktop, a recording that cannot be written or that another game is writing),\n"
    "2 on a bad command line or a --play script that cannot be read or has an error.\n";

}  // namespace

GameOptions parse_game_options(int argc, const char* const* argv) {
    GameOptions options;
    CommandLine line = command_line(argc, argv);
    while (next_argument(line)) {
        const std::string_view arg = line.arg;

        // The plain switches may be repeated, since they only set true again. Most options with a
        // value throw when given twice, so that neither value is dropped in silence.
        if (arg == "--help" || arg == "-h") {
            no_option_value(line);
            options.help = true;
        } else if (arg == "--version") {
            no_option_value(line);
            options.version = true;
        } else if (arg == "--assist") {
            no_option_value(line);
            options.assist = true;
        } else if (arg == "--mute") {
            no_option_value(line);
            options.mute = true;
        } else if (arg == "--volume") {
            // The volume has a default of 100, so its value cannot tell whether the option was
            // given; the flag does, both for this test and for the settings file.
            if (options.volume_given) throw UsageError("--volume given twice");
            options.volume_given = true;
            const std::string_view text = option_value(line);
            const auto volume = whole_number(text);
            // The limit is tested on the wide number, before the cast to int: 4294967297 would
            // otherwise be cut down to 1 and pass.
            if (!volume || *volume > MAX_VOLUME)
                throw UsageError("--volume must be a whole number from 0 to 100: " +
                                 in_quotes(text, SHOWN_TOKEN_BYTES));
            options.volume = static_cast<int>(*volume);
        } else if (arg == "--seed") {
            if (options.seed) throw UsageError("--seed given twice");
            const std::string_view text = option_value(line);
            // The optional itself marks the option as given, so 0 is a seed like another. An empty
            // result means the text was no number in range, and the throw keeps it from passing
            // for "no seed".
            options.seed = whole_number(text);
            if (!options.seed)
                throw UsageError("--seed must be a whole number from 0 to 18446744073709551615: " +
                                 in_quotes(text, SHOWN_TOKEN_BYTES));
        } else if (arg == "--record") {
            if (options.record) throw UsageError("--record given twice");
            const std::string_view path = option_value(line);
            // With an empty name refused here, a `record` that holds a value names something.
            // --play and --ghost keep the same rule.
            if (path.empty()) throw UsageError("--record needs a file name");
            options.record = std::string(path);
        } else if (arg == "--play") {
            if (options.play) throw UsageError("--play given twice");
            const std::string_view path = option_value(line);
            if (path.empty()) throw UsageError("--play needs a file name");
            options.play = std::string(path);
        } else if (arg == "--challenge") {
            if (options.challenge) throw UsageError("--challenge given twice");
            const std::string_view name = option_value(line);
            // "list" is no challenge but is let through and stored like a name, so users of
            // `challenge` must test for it before looking it up.
            if (name != "list" && !find_challenge(name))
                throw UsageError("unknown challenge " + in_quotes(name, SHOWN_TOKEN_BYTES) +
                                 " (--challenge list names them)");
            options.challenge = std::string(name);
        } else if (arg == "--scores") {
            options.scores = true;
            std::optional<std::string_view> name = line.attached;
            // The name is optional: one attached to the option wins, else the next argument is
            // taken unless it starts with '-'. In "--scores glide" glide is the name; in "--scores
            // --mute" --mute stays an option of its own. Moving the index uses the name up, so it
            // is not read again as an unexpected argument.
            if (!name && line.index + 1 < line.argc && line.argv[line.index + 1][0] != '-')
                name = line.argv[++line.index];
            if (name) {
                if (!find_challenge(*name))
                    throw UsageError("unknown challenge " + in_quotes(*name, SHOWN_TOKEN_BYTES));
                options.scores_of = std::string(*name);
            }
        } else if (arg == "--menu") {
            no_option_value(line);
            options.menu = true;
        } else if (arg == "--no-config") {
            no_option_value(line);
            options.no_config = true;
        } else if (arg == "--no-save") {
            no_option_value(line);
            options.no_save = true;
        } else if (arg == "--ghost") {
            if (options.ghost) throw UsageError("--ghost given twice");
            const std::string_view path = option_value(line);
            if (path.empty()) throw UsageError("--ghost needs a file name or best");
            options.ghost = std::string(path);
        } else if (arg == "--present") {
            // No test for a second --present: the last one given wins.
            options.present = present_way_option(option_value(line));
        } else if (read_weather_option(line, arg, options.weather)) {
        } else if (arg.starts_with("-")) {
            throw UsageError("unknown option " + in_quotes(argv[line.index], SHOWN_TOKEN_BYTES));
        } else {
            throw UsageError("unexpected argument " + in_quotes(arg, SHOWN_TOKEN_BYTES));
        }
    }
    // Help and version skip the checks on combinations, so "--help --menu --scores" still gives
    // the help. A bad value anywhere on the line has already thrown in the loop.
    if (options.help || options.version) return options;
    // The menu chooses the flight, its challenge and its ghost.
    if (options.menu) {
        // The first conflict in this table's order is the one named, whatever the order on the
        // command line.
        for (const auto& [given, name] : {std::pair{options.record.has_value(), "--record"},
                                          std::pair{options.challenge.has_value(), "--challenge"},
                                          std::pair{options.ghost.has_value(), "--ghost"},
                                          std::pair{options.scores, "--scores"}})
            if (given) throw UsageError(std::string("--menu chooses the flight itself: ") + name + " cannot be used with it");
        // The checks below do not run for the menu: --menu with --play and --seed is accepted. A
        // new rule that must hold for the menu too belongs above this return.
        return options;
    }
    // A script brings its own seed, and watching it is not a flight to record.
    if (options.play && options.seed) throw UsageError("--play takes the seed from the script, not from --seed");
    // One message stands for up to three options and names the first given in the order --weather,
    // --wind, --gusts: with --wind and --gusts both present it says --wind.
    if (options.play && options.weather.settings)
        throw UsageError("--play takes the weather from the script, not from " +
                         std::string(options.weather.preset_given ? "--weather"
                                     : options.weather.wind_given ? "--wind"
                                                                  : "--gusts"));
    if (options.play && options.challenge)
        throw UsageError("--play takes the start from the script, not from --challenge");
    // "best" is looked up among one challenge's landings, so it needs a real name, which "list" is
    // not. A ghost from a file needs no challenge.
    if (options.ghost && *options.ghost == "best" && (!options.challenge || *options.challenge == "list"))
        throw UsageError("--ghost best needs --challenge NAME");
    return options;
}

std::string game_help() { return game_help(default_bindings()); }

std::string game_help(const KeyBindings& keys) {
    // The leading std::string makes the chain of + join strings; two bare char pointers cannot be
    // added. Only the controls and the end screen's part change with `keys`.
    return std::string(GAME_USAGE) +
           "\n\nFly a twin-engine airliner in a side view: take off from the first airport,\n"
           "climb to the altitude you are given, and land on the runway of another airport;\n"
           "the three objectives can be met in any order.\n\n" +
           OPTIONS_HELP + WEATHER_OPTIONS_HELP + SOUND_OPTIONS_HELP + "\n" + controls_help_text(keys) + end_screen_help(keys) + "\n" + SETTINGS_HELP + "\n" +
           STATUS_HELP;
}
