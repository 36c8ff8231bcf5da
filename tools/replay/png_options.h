#pragma once

#include <optional>
#include <stdexcept>
#include <string>

// The replay tool's command line.
struct ReplayOptions {
    std::string script;               // a path, or - for standard input
    std::optional<std::string> png_dir;
    long every = 1;                   // every N-th frame, and the last
    int width = 960;
    int height = 720;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ReplayOptions parse_options(int argc, char** argv);
