/*
 * Turns the benchmark's arguments into a BenchOptions in one pass, starting from the defaults.
 * Errors leave as exceptions, so a caller gets complete options or none.
 */
#include "bench/options.h"

#include <string_view>

#include "script/flight_script.h"

BenchOptions parse_bench_options(int argc, const char* const* argv) {
    BenchOptions options;
    CommandLine line = command_line(argc, argv);
    // Notes that the option was given, which the stored value cannot tell when it equals the
    // default.
    bool presented = false;
    while (next_argument(line)) {
        if (line.arg == "--help" || line.arg == "-h") {
            no_option_value(line);
            options.help = true;
        } else if (line.arg == "--version") {
            no_option_value(line);
            options.version = true;
        } else if (line.arg == "--size") {
            const WindowSize size = size_value(option_value(line));
            options.width = size.w;
            options.height = size.h;
        } else if (line.arg == "--window") {
            no_option_value(line);
            options.window = true;
        } else if (line.arg == "--present") {
            options.present = present_way_option(option_value(line));
            presented = true;
        } else {
            throw UsageError("unknown argument " + in_quotes(argv[line.index], SHOWN_TOKEN_BYTES));
        }
    }
    // Checked after the loop so that the two options may come in either order; a request for help
    // or the version is let through regardless.
    if (presented && !options.window && !options.help && !options.version) throw UsageError("--present needs --window");
    return options;
}

std::string bench_help() { return std::string(BENCH_USAGE) + "\n"; }
