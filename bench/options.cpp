#include "bench/options.h"

#include <string_view>

#include "script/flight_script.h"

BenchOptions parse_bench_options(int argc, const char* const* argv) {
    BenchOptions options;
    CommandLine line = command_line(argc, argv);
    bool presented = false;
    while (next_argument(line)) {
        if (line.arg == "--help" || line.arg == "-h") {
            no_option_value(line);
            options.help = true;
        } else if (line.arg == "--version") {
            no_option_value(line);
            options.version = true;
        } else if (line.arg == "--size") {
            const std::string_view value = option_value(line);
            const auto x = value.find('x');
            if (x == std::string_view::npos) throw UsageError("--size must be WIDTHxHEIGHT: " + quoted_argument(value));
            options.width = static_cast<int>(positive_number(value.substr(0, x), MAX_WINDOW_SIDE, "--size width"));
            options.height = static_cast<int>(positive_number(value.substr(x + 1), MAX_WINDOW_SIDE, "--size height"));
        } else if (line.arg == "--window") {
            no_option_value(line);
            options.window = true;
        } else if (line.arg == "--present") {
            options.present = present_way_option(option_value(line));
            presented = true;
        } else {
            throw UsageError("unknown argument " + quoted_argument(argv[line.index]));
        }
    }
    if (presented && !options.window && !options.help && !options.version)
        throw UsageError("--present needs --window");
    return options;
}
