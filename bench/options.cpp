#include "bench/options.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/printable.h"

namespace {

constexpr long MAX_SIDE = 16384;

int side(std::string_view text, const std::string& what) {
    const std::string s(text);
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(what + " must be a positive whole number: \"" + printable(s) + "\"");
    errno = 0;
    const long value = std::strtol(s.c_str(), nullptr, 10);
    if (errno != 0 || value < 1 || value > MAX_SIDE)
        throw UsageError(what + " out of range (1 to " + std::to_string(MAX_SIDE) + "): " + s);
    return static_cast<int>(value);
}

}  // namespace

BenchOptions parse_bench_options(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--size") {
            if (i + 1 >= argc) throw UsageError("--size needs a value");
            const std::string_view value = argv[++i];
            const auto x = value.find('x');
            if (x == std::string_view::npos)
                throw UsageError("--size must be WIDTHxHEIGHT: \"" + printable(value) + "\"");
            options.width = side(value.substr(0, x), "--size width");
            options.height = side(value.substr(x + 1), "--size height");
        } else {
            throw UsageError("unknown argument \"" + printable(arg) + "\"");
        }
    }
    return options;
}
