#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "script/flight_script.h"
#include "script/printable.h"

// Reading the command lines of the game and its tools, which all take
// options the same way: --name value, or --name=value.

// A command line a program cannot follow; the message is one line.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The argument being read: its name, and the value joined to it by '=' if any.
struct CommandLine {
    int argc = 0;
    const char* const* argv = nullptr;
    int index = 0;  // of the argument being read; 0 before the first
    std::string_view arg;
    std::optional<std::string_view> attached;
};

// A command line to read, before its first argument.
CommandLine command_line(int argc, const char* const* argv);

// Moves to the next argument; false when there is none.
bool next_argument(CommandLine& line);

// The option's value: the attached one, else the next argument. Throws UsageError.
std::string_view option_value(CommandLine& line);

// Throws UsageError when a value is attached to an option that takes none.
void no_option_value(const CommandLine& line);

// A decimal whole number from 1 to max; what names it in the error. Throws UsageError.
long positive_number(std::string_view text, long max, const std::string& what);

// A --size value, WIDTHxHEIGHT, each side from 1 to MAX_WINDOW_SIDE. Throws UsageError.
WindowSize size_value(std::string_view text);

// The exit status of a command line a program cannot follow.
inline constexpr int USAGE_STATUS = 2;

// A program of the game's, as its command line speaks of it.
struct Program {
    const char* name;   // "flightsim-replay"
    const char* usage;  // the usage lines, without the last newline
    std::string (*help)();
};

// Says a command line cannot be followed: "NAME: message" and the usage
// lines on standard error. Returns USAGE_STATUS.
int refuse_command_line(const Program& program, const std::string& message);

// Writes the text to standard output. Returns the exit status: 0, or 1 when
// it could not be written.
int print_and_exit(const std::string& text);

// What every program does first: reads its command line with `parse`, and
// ends there on a usage error, --help or --version (printing "NAME
// VERSION"). Returns the exit status when the program ends, none when it goes
// on with `options`.
template <class Options>
std::optional<int> read_command_line(const Program& program, int argc, const char* const* argv,
                                     Options (*parse)(int, const char* const*), Options& options) {
    try {
        options = parse(argc, argv);
    } catch (const UsageError& error) {
        return refuse_command_line(program, error.what());
    }
    if (options.help) return print_and_exit(program.help());
    if (options.version) return print_and_exit(std::string(program.name) + " " FLIGHTSIM_VERSION "\n");
    return std::nullopt;
}
