#include "script/command_line.h"

#include "script/printable.h"

CommandLine command_line(int argc, const char* const* argv) {
    CommandLine line;
    line.argc = argc;
    line.argv = argv;
    return line;
}

bool next_argument(CommandLine& line) {
    if (++line.index >= line.argc) return false;
    line.arg = line.argv[line.index];
    line.attached.reset();
    if (line.arg.starts_with("--"))
        if (const auto equals = line.arg.find('='); equals != std::string_view::npos) {
            line.attached = line.arg.substr(equals + 1);
            line.arg = line.arg.substr(0, equals);
        }
    return true;
}

std::string_view option_value(CommandLine& line) {
    if (line.attached) return *line.attached;
    if (line.index + 1 >= line.argc) throw UsageError(std::string(line.arg) + " needs a value");
    return line.argv[++line.index];
}

void no_option_value(const CommandLine& line) {
    if (line.attached) throw UsageError(std::string(line.arg) + " takes no value");
}

std::string quoted_argument(std::string_view text) {
    return "\"" + printable(text, SHOWN_TOKEN_BYTES) + "\"";
}

long positive_number(std::string_view text, long max, const std::string& what) {
    long value = 0;
    bool digits = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        if (value > max) break;
        value = value * 10 + (c - '0');
    }
    if (!digits) throw UsageError(what + " must be a positive whole number: " + quoted_argument(text));
    if (value < 1 || value > max)
        throw UsageError(what + " out of range (1 to " + std::to_string(max) + "): " + quoted_argument(text));
    return value;
}
