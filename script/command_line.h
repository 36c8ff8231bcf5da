#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// The argument as given, quoted, non-printable bytes escaped and long text cut.
std::string quoted_argument(std::string_view text);

// A decimal whole number from 1 to max; what names it in the error. Throws UsageError.
long positive_number(std::string_view text, long max, const std::string& what);
