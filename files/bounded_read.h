#pragma once

#include <cstddef>
#include <string>

// Reading a file the game keeps or reads for itself, whatever sits at its
// name: it is opened without waiting (a FIFO or a device never holds the
// game up), refused when it is not a regular file, and read only up to a
// bound that fits what it can hold, so neither a huge file nor an endless
// one costs more than the bound.

enum class ReadStatus {
    ok,           // `text` holds the whole file
    missing,      // nothing at the name
    not_regular,  // a folder, FIFO, device or socket
    too_big,      // more than the bound
    failed,       // it could not be opened or read: `error` says why
};

struct BoundedRead {
    ReadStatus status = ReadStatus::failed;
    std::string text;
    int error = 0;  // errno of a failure
};

// Reads the regular file at `path` (a link to one is followed) when it holds
// at most `max_bytes`.
BoundedRead read_regular_file(const std::string& path, std::size_t max_bytes);

// Why a read other than `ok` gave nothing, in a few words.
std::string read_problem(const BoundedRead& read, std::size_t max_bytes);
