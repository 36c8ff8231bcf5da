/*
 * Reads a command line of options followed by exactly one script into a ReplayOptions. The loop
 * takes options until the first other argument and leaves i on it, and the checks after the loop
 * rest on that position. Bad input throws UsageError, with positive doing the range checks for the
 * numbers.
 */
#include "tools/replay/png_options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

constexpr long MAX_SIDE = 16384;

long positive(std::string_view text, long max, const std::string& what) {
    const std::string s(text);
    // strtol would take leading spaces and a sign, so text such as +5 is refused first.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(what + " must be a positive whole number: \"" + s + "\"");
    // strtol sets errno on overflow but never clears it.
    errno = 0;
    const long value = std::strtol(s.c_str(), nullptr, 10);
    if (errno != 0 || value < 1 || value > max)
        throw UsageError(what + " out of range (1 to " + std::to_string(max) + "): " + s);
    return value;
}

}  // namespace

ReplayOptions parse_options(int argc, char** argv) {
    ReplayOptions options;
    bool every_given = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--png" || arg == "--every" || arg == "--size") {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
            const std::string_view value = argv[++i];
            if (arg == "--png") {
                if (value.empty()) throw UsageError("--png needs a folder");
                options.png_dir = std::string(value);
            } else if (arg == "--every") {
                options.every = positive(value, 1000000000L, "--every");
                every_given = true;
            } else {
                const auto x = value.find('x');
                if (x == std::string_view::npos) throw UsageError("--size must be WIDTHxHEIGHT: \"" + std::string(value) + "\"");
                // 1280x720 splits at index 4 into 1280 and 720; a missing side is an empty string,
                // which positive refuses.
                options.width = static_cast<int>(positive(value.substr(0, x), MAX_SIDE, "--size width"));
                options.height = static_cast<int>(positive(value.substr(x + 1), MAX_SIDE, "--size height"));
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            throw UsageError("unknown option \"" + std::string(arg) + "\"");
        } else {
            break;
        }
    }
    if (i >= argc) throw UsageError("no flight script given");
    // Options after the script end up here too: with SCRIPT --png DIR, i stays at 1 while argc is
    // 4.
    if (i + 1 < argc) throw UsageError("only one flight script may be given");
    options.script = argv[i];
    if (every_given && !options.png_dir) throw UsageError("--every needs --png");
    return options;
}
