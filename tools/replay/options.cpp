/*
 * Turns the command line into one ReplayOptions and joins the help text from the blocks kept
 * beside the parser. Arguments are read in a single pass that stores their values; the rules tying
 * options to each other run after that pass, so they hold whatever order the arguments come in.
 * Refusals made here are thrown as UsageError, and a request for help, the version or a list
 * returns before the rules for a flight are applied.
 */
#include "tools/replay/options.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "script/command_line.h"
#include "script/flight_script.h"
#include "script/weather_words.h"
#include "sound/blocks.h"

// The extern declaration in options.h gives this const pointer external linkage; without that
// include the name would stay local here and main.cpp could not link to it.
const char* const REPLAY_USAGE =
    "usage: flightsim-replay [--summary] [--png DIR] [--assist] [--ghost FILE] [--every N] [--size WxH] [--wav FILE] "
    "[--weather NAME] [--wind SPEED] [--gusts SIGMA] "
    "[--video FILE [--from SECONDS] [--to SECONDS] [--lossless]] SCRIPT\n"
    "       flightsim-replay --airports | --limits | -h | --help | --version";

namespace {

constexpr const char* ABOUT =
    "Flies a flight script (SCRIPT is a path, or - for standard input) through the\n"
    "game's own frame, without a window, and writes one CSV row per frame to\n"
    "standard output. The format of scripts and rows: docs/flight-script.md.\n";

// Ends without a blank line because replay_help appends the weather options and then LISTS_HELP
// straight after it, so the three read as one list.
constexpr const char* OPTIONS_HELP =
    "Options:\n"
    "  --summary      print an account of the flight instead of the CSV: take-off,\n"
    "                 highest altitude and speed, objectives, touchdowns, the end and its cause\n"
    "  --png DIR      also render frames into DIR/frame-NNNNNN.png (DIR is made when missing)\n"
    "  --assist       with --png or --video: draw the flight assist and its landing aids,\n"
    "                 as F2 shows them in the game\n"
    "  --every N      with --png: every N-th frame (default 1), and always the last\n"
    "  --ghost FILE   with --png or --video: draw the flight script FILE as a translucent aircraft\n"
    "                 where it was at the same time since its start\n"
    "  --size WxH     the window size frames are drawn at; wins over the script's\n"
    "                 `window` statement (default: the script's, else 960x720)\n"
    "  --wav FILE     also render the flight's sound into FILE: a WAV file, PCM 16-bit\n"
    "                 stereo at 48000 Hz, the game's own sound of these frames\n"
    "  --video FILE   also write the flight with its sound into FILE, an MP4 video at\n"
    "                 60 frames a second (H.264 and AAC), through ffmpeg\n"
    "  --from SECONDS with --video: start the video at this time of the flight (default 0)\n"
    "  --to SECONDS   with --video: end it at this time (default: the flight's end)\n"
    "  --lossless     with --video: keep every pixel and sample (H.264 in RGB and ALAC;\n"
    "                 large files)\n"
    "";

constexpr const char* LISTS_HELP =
    "  --airports     print the airports' runways as CSV (airport,runway_start,runway_end,\n"
    "                 in metres; the number is the rows' airport column) and exit\n"
    "  --limits       print the crash rules' limits as CSV (tail_strike_pitch in degrees,\n"
    "                 critical_crash_energy in J, mass_aircraft in kg without fuel) and exit\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n";
// The help above says these in words.
static_assert(DEFAULT_WINDOW_SIZE.w == 960 && DEFAULT_WINDOW_SIZE.h == 720);
static_assert(SAMPLE_RATE == 48000);

constexpr const char* KEYS_HELP =
    "Keys a frame line holds (any letter case; - for none):\n"
    "  up / down      thrust up / down, reverse on the ground\n"
    "  left / right   nose up / nose down\n"
    "  w              gear      s  spoilers      d  wheel brakes\n"
    "  q / a          flaps out / in\n";

constexpr const char* STATUS_HELP =
    "Exit status: 0 when the script ran to its end or the game ended; 1 on a\n"
    "run-time failure (images missing, output that cannot be written, no ffmpeg\n"
    "or a failing one for --video); 2 on a bad command line or a flight script\n"
    "that cannot be read or has an error.\n";

// Fits a 32-bit long, whose top is 2147483647, so the limit also holds where long is that narrow.
constexpr long MAX_EVERY = 1000000000L;
// A time of the flight: up to a year, in seconds.
constexpr double MAX_SECONDS = 365.0 * 24 * 3600;

// Reads an option's seconds as milliseconds; `what` is the option's name for the message. Text
// that is no number, a negative time and a time above 31536000 s share one refusal, while 0 and
// the limit itself pass.
std::int64_t flight_time_ms(std::string_view text, const char* what) {
    const std::optional<double> seconds = decimal_number(text);
    if (!seconds || *seconds < 0 || *seconds > MAX_SECONDS)
        throw UsageError(std::string(what) + " needs a time in seconds from 0 to " + std::to_string(static_cast<long>(MAX_SECONDS)) +
                         ", not " + in_quotes(text, SHOWN_TOKEN_BYTES));
    // Rounds to the nearest millisecond where a bare cast would cut: 2.0006 gives 2001, not 2000.
    // The largest time, 31536000000 ms, needs the 64-bit type.
    return static_cast<std::int64_t>(std::llround(*seconds * 1000));
}

}  // namespace

// The pass goes on after --help or --version, so a bad argument behind them is still refused. A
// repeated --png, --wav, --video, --from, --to, --every or --size keeps its last value; a second
// --ghost or script is an error.
ReplayOptions parse_options(int argc, const char* const* argv) {
    ReplayOptions options;
    // The defaults of `every` (1) and `from_ms` (0) are also values a user may type, so these
    // flags record that the option was given. `to_ms` is optional and needs no flag.
    bool every_given = false;
    bool from_given = false;
    std::optional<std::string> script;
    CommandLine line = command_line(argc, argv);
    while (next_argument(line)) {
        const std::string_view arg = line.arg;

        if (arg == "--help" || arg == "-h") {
            no_option_value(line);
            options.help = true;
        } else if (arg == "--version") {
            no_option_value(line);
            options.version = true;
        } else if (arg == "--airports") {
            no_option_value(line);
            options.airports = true;
        } else if (arg == "--assist") {
            no_option_value(line);
            options.assist = true;
        } else if (arg == "--limits") {
            no_option_value(line);
            options.limits = true;
        } else if (arg == "--summary") {
            no_option_value(line);
            options.summary = true;
        } else if (arg == "--png") {
            const std::string_view dir = option_value(line);
            if (dir.empty()) throw UsageError("--png needs a folder");
            options.png_dir = std::string(dir);
        } else if (arg == "--ghost") {
            if (options.ghost) throw UsageError("--ghost given twice");
            const std::string_view path = option_value(line);
            if (path.empty()) throw UsageError("--ghost needs a file name");
            options.ghost = std::string(path);
        } else if (arg == "--wav") {
            const std::string_view file = option_value(line);
            if (file.empty()) throw UsageError("--wav needs a file name");
            options.wav = std::string(file);
        } else if (arg == "--video") {
            const std::string_view file = option_value(line);
            if (file.empty()) throw UsageError("--video needs a file name");
            options.video = std::string(file);
        } else if (arg == "--lossless") {
            no_option_value(line);
            options.lossless = true;
        } else if (arg == "--from") {
            options.from_ms = flight_time_ms(option_value(line), "--from");
            from_given = true;
        } else if (arg == "--to") {
            options.to_ms = flight_time_ms(option_value(line), "--to");
        } else if (arg == "--every") {
            options.every = positive_number(option_value(line), MAX_EVERY, "--every");
            every_given = true;
        } else if (arg == "--size") {
            options.size = size_value(option_value(line));
        } else if (read_weather_option(line, arg, options.weather)) {
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone - through to the script branch, where it means standard
            // input.
            throw UsageError("unknown option " + in_quotes(argv[line.index], SHOWN_TOKEN_BYTES));
        } else if (script) {
            throw UsageError("only one flight script may be given");
        } else {
            script = std::string(arg);
        }
    }
    // Returns ahead of the checks below, so --help works without a script and `script` may be
    // empty in the result.
    if (options.help || options.version) return options;
    if (options.airports && options.limits) throw UsageError("--airports and --limits cannot be given together");
    if (options.airports || options.limits) {
        // Neither list flies anything, so a script here is refused rather than ignored. The checks
        // further down are skipped for these two modes.
        if (script)
            throw UsageError(std::string(options.airports ? "--airports" : "--limits") + " takes no flight script");
        return options;
    }
    if (!script) throw UsageError("no flight script given");
    options.script = *script;
    if (every_given && !options.png_dir) throw UsageError("--every needs --png");
    // Either output draws frames, so either one satisfies --ghost and --assist; --every counts for
    // --png alone.
    const bool pictured = options.png_dir || options.video;
    if (options.ghost && !pictured) throw UsageError("--ghost needs --png or --video");
    if (options.assist && !pictured) throw UsageError("--assist needs --png or --video");
    if (from_given && !options.video) throw UsageError("--from needs --video");
    if (options.to_ms && !options.video) throw UsageError("--to needs --video");
    if (options.lossless && !options.video) throw UsageError("--lossless needs --video");
    // Compared after rounding to milliseconds, and equal times are refused because the cut takes
    // frames starting before --to: --from 5 --to 5 would hold none. Without --from the start is 0,
    // so --to 0 is refused too.
    if (options.to_ms && *options.to_ms <= options.from_ms) throw UsageError("--to must come after --from");
    return options;
}

std::string replay_help() {
    // The first piece is made a std::string because two char pointers cannot be added. The usage
    // has no newline at its end and gets two; the later blocks end in one, so a single extra
    // newline leaves a blank line.
    return std::string(REPLAY_USAGE) + "\n\n" + ABOUT + "\n" + OPTIONS_HELP + WEATHER_OPTIONS_HELP + LISTS_HELP + "\n" + KEYS_HELP + "\n" + STATUS_HELP;
}
