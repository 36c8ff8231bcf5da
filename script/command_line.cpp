/*
 * Steps through an argument list and turns what it cannot follow into a UsageError. command_line
 * sets the reader before the first argument, next_argument moves it and splits off a value joined
 * by '=', then option_value takes a value or no_option_value rejects one. The views point into
 * argv, which must outlive the reader. The number and size readers check a value's text, and the
 * last two functions print and return a status.
 */
#include "script/command_line.h"

#include <algorithm>
#include <cstdio>

#include "script/number_format.h"

CommandLine command_line(int argc, const char* const* argv) {
    CommandLine line;
    line.argc = argc;
    line.argv = argv;
    return line;
}

bool next_argument(CommandLine& line) {
    if (++line.index >= line.argc) return false;
    line.arg = line.argv[line.index];
    // Otherwise the previous option's value would pass for this one's.
    line.attached.reset();
    if (line.arg.starts_with("--"))
        if (const auto equals = line.arg.find('='); equals != std::string_view::npos) {
            // Taken before arg is cut; "--name=" gives an empty value, which still counts as
            // attached.
            line.attached = line.arg.substr(equals + 1);
            line.arg = line.arg.substr(0, equals);
        }
    return true;
}

std::string_view option_value(CommandLine& line) {
    if (line.attached) return *line.attached;
    if (line.index + 1 >= line.argc) throw UsageError(std::string(line.arg) + " needs a value");
    // Steps over the value, so next_argument does not read it as an option.
    return line.argv[++line.index];
}

void no_option_value(const CommandLine& line) {
    if (line.attached) throw UsageError(std::string(line.arg) + " takes no value");
}

long positive_number(std::string_view text, long max, const std::string& what) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw UsageError(what + " must be a positive whole number: " + in_quotes(text, SHOWN_TOKEN_BYTES));
    // Digits only: no value is a number past 64 bits, out of range as well.
    const std::optional<std::uint64_t> value = whole_number(text);
    if (!value || *value < 1 || *value > static_cast<std::uint64_t>(max))
        throw UsageError(what + " out of range (1 to " + std::to_string(max) +
                         "): " + in_quotes(text, SHOWN_TOKEN_BYTES));
    return static_cast<long>(*value);
}

WindowSize size_value(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        throw UsageError("--size must be WIDTHxHEIGHT: " + in_quotes(text, SHOWN_TOKEN_BYTES));
    // "800x600x2" splits at the first x, and "600x2" then fails the digit check.
    return {static_cast<int>(positive_number(text.substr(0, x), MAX_WINDOW_SIDE, "--size width")),
            static_cast<int>(positive_number(text.substr(x + 1), MAX_WINDOW_SIDE, "--size height"))};
}

int refuse_command_line(const Program& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s\n", program.name, message.c_str(), program.usage);
    return USAGE_STATUS;
}

int print_and_exit(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Flushes even after a short write; buffered text may fail only here.
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}
