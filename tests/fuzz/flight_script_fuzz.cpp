// libFuzzer target for the flight-script parser: any bytes either parse into
// a well-formed script or give one short, printable error at a real line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "script/flight_script.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool same_frames(const FrameRun& a, const FrameRun& b) { return a.dt_ms == b.dt_ms && a.keys == b.keys; }

bool window_side(int side) { return side >= 1 && side <= MAX_WINDOW_SIDE; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int64_t lines = 1;
    for (const char c : text) lines += c == '\n';
    std::istringstream in(text);
    try {
        const FlightScript script = parse_script(in);
        for (std::size_t i = 0; i < script.runs.size(); ++i) {
            const FrameRun& run = script.runs[i];
            require(run.frames >= 1);
            require(run.dt_ms >= 1 && run.dt_ms <= MAX_DT_MS);
            // Neighbours that could have merged are split by a resize.
            if (i > 0 && same_frames(run, script.runs[i - 1])) {
                bool split = false;
                for (const ScriptResize& resize : script.resizes) split = split || resize.run == i;
                require(split);
            }
        }
        for (std::size_t i = 0; i < script.resizes.size(); ++i) {
            const ScriptResize& resize = script.resizes[i];
            require(resize.run < script.runs.size());
            require(window_side(resize.size.w) && window_side(resize.size.h));
            // Resizes in a row are merged: one a run at most, in order.
            require(i == 0 || resize.run > script.resizes[i - 1].run);
        }
        if (script.window) require(window_side(script.window->w) && window_side(script.window->h));
        if (script.target) require(*script.target >= 1000 && *script.target <= 3000 && *script.target % 100 == 0);
    } catch (const ScriptError& error) {
        require(error.line >= 1 && error.line <= lines);
        const std::string message = error.what();
        require(!message.empty() && message.size() < 300);
        for (const char c : message) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    }
    return 0;
}
