/*
 * Reads a flight script whole and parses it, turning a failed read or a script error into an
 * UnreadableScript whose message is ready to print.
 */
#include "app/playback.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "files/bounded_read.h"
#include "script/printable.h"

namespace {

// An error of 0 means no system reason was given, so strerror is not asked.
std::string cannot(const char* what, const std::string& name, int error) {
    return std::string("flightsim: cannot ") + what + " the flight script \"" + printable(name) +
           "\": " + (error ? std::strerror(error) : "unknown error");
}

}  // namespace

FlightScript read_flight_script(const std::string& name) {
    // Never waits on a FIFO or reads a device without end.
    const BoundedRead read = read_regular_file(name, MAX_GHOST_BYTES);
    // These two carry a system error code; other failures are put into words by read_problem.
    if (read.status == ReadStatus::failed || read.status == ReadStatus::missing)
        throw UnreadableScript(cannot("open", name, read.error));
    if (read.status != ReadStatus::ok)
        throw UnreadableScript(std::string("flightsim: cannot read the flight script \"") + printable(name) +
                               "\": " + read_problem(read, MAX_GHOST_BYTES));
    std::istringstream file(read.text);
    try {
        return parse_script(file);
    } catch (const ScriptError& error) {
        throw UnreadableScript(printable(name) + ":" + std::to_string(error.line) + ": " + error.what());
    }
}
