/*
 * Turns the frames of a flight into script lines and puts them in place as one finished file.
 * start_recording must come first, then record_start, then the frames and resizes. Equal frames
 * gather in the recorder's current run, which write_run puts out when something differs, and
 * finish_recording writes the last run and renames the temporary file. Failures to open or finish
 * the file are thrown through fail.
 */
#include "game/flight_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "game/flight_csv.h"
#include "game/flight_script.h"
#include "game/printable.h"

namespace {

[[noreturn]] void fail(const FlightRecorder& recorder, int error) {
    throw std::runtime_error("cannot write the recording \"" + printable(recorder.shown_path) + "\": " +
                             std::strerror(error));
}

// Compares the same nine keys that write_run names. A key missing here would let frames with
// different keys merge into one line.
bool same_keys(const HeldKeys& a, const HeldKeys& b) {
    return a.up == b.up && a.down == b.down && a.left == b.left && a.right == b.right && a.w == b.w &&
           a.s == b.s && a.d == b.d && a.q == b.q && a.a == b.a;
}

// 120 frames of 16 ms with up and w held become "dt 16" and "120 up w"; 45 more at 16 ms without
// keys add only "45 -". The run's frame time stays set afterwards, since final_state reads it.
void write_run(FlightRecorder& recorder) {
    if (recorder.run_frames == 0) return;
    std::FILE* out = recorder.file;
    if (recorder.run_dt_ms != recorder.written_dt_ms) {
        std::fprintf(out, "dt %d\n", recorder.run_dt_ms);
        recorder.written_dt_ms = recorder.run_dt_ms;
    }
    std::fprintf(out, "%ld", recorder.run_frames);
    const HeldKeys& k = recorder.run_keys;
    const std::pair<bool, const char*> keys[] = {{k.up, "up"}, {k.down, "down"}, {k.left, "left"},
                                                 {k.right, "right"}, {k.w, "w"}, {k.s, "s"},
                                                 {k.d, "d"}, {k.q, "q"}, {k.a, "a"}};
    bool any = false;
    for (const auto& [held, name] : keys)
        if (held) {
            std::fprintf(out, " %s", name);
            any = true;
        }
    std::fputs(any ? "\n" : " -\n", out);
    recorder.run_frames = 0;
}

}  // namespace

// finish_recording clears the file pointer, so only a recording that was started and not finished
// is closed and deleted here.
FlightRecorder::~FlightRecorder() {
    if (!file) return;
    std::fclose(file);
    ::unlink(temp_path.c_str());
}

void start_recording(FlightRecorder& recorder, const std::string& path) {
    recorder.shown_path = path;
    // The game changes its working folder to find its images.
    std::error_code ignored;
    recorder.path = std::filesystem::absolute(path, ignored).string();
    if (recorder.path.empty()) recorder.path = path;
    // The rename at the end would fail on a folder: better said now than
    // after the flight.
    struct stat status;
    if (::stat(recorder.path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) fail(recorder, EISDIR);
    recorder.temp_path = recorder.path + "." + std::to_string(::getpid()) + ".tmp";
    // O_EXCL makes the call fail if the temporary name is already taken, instead of overwriting
    // that file.
    const int fd = ::open(recorder.temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) fail(recorder, errno);
    recorder.file = ::fdopen(fd, "w");
    if (!recorder.file) {
        // Saved first because close and unlink may change errno. The destructor does not delete
        // the file in this case, as recorder.file is null.
        const int error = errno;
        ::close(fd);
        ::unlink(recorder.temp_path.c_str());
        fail(recorder, error);
    }
}

void record_start(FlightRecorder& recorder, std::uint64_t seed, int target_altitude, int width, int height) {
    std::fprintf(recorder.file,
                 "# A flight recorded by flightsim " FLIGHTSIM_VERSION "; flightsim --play or flightsim-replay "
                 "flies it again.\nseed %llu\ntarget %d\nwindow %d %d\n",
                 static_cast<unsigned long long>(seed), target_altitude, width, height);
}

void record_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys) {
    if (recorder.cut_short) return;
    if (dt_ms < 1 || dt_ms > MAX_DT_MS) {
        write_run(recorder);
        recorder.cut_short = true;
        return;
    }
    // A full run is written even if nothing changed, so a long steady flight takes several lines,
    // none above MAX_LINE_FRAMES.
    if (recorder.run_frames > 0 &&
        (dt_ms != recorder.run_dt_ms || !same_keys(keys, recorder.run_keys) || recorder.run_frames == MAX_LINE_FRAMES))
        write_run(recorder);
    if (recorder.run_frames == 0) {
        recorder.run_dt_ms = dt_ms;
        recorder.run_keys = keys;
    }
    ++recorder.run_frames;
    ++recorder.frames;
}

void record_resize(FlightRecorder& recorder, int w, int h) {
    if (recorder.cut_short) return;
    // The pending frames were flown before the resize, so their line has to come first.
    write_run(recorder);
    std::fprintf(recorder.file, "resize %d %d\n", w, h);
}

void record_game_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys,
                       const std::vector<WindowEvent>& events) {
    // run_frame returns before the flight step on a close request, so the whole frame is left out,
    // resizes included.
    for (const WindowEvent& event : events)
        if (event.kind == WindowEvent::Kind::close) return;
    for (const WindowEvent& event : events)
        // A minimised window reports a zero size, which the game ignores.
        if (event.w > 0 && event.h > 0) record_resize(recorder, event.w, event.h);
    record_frame(recorder, dt_ms, keys);
}

std::string final_state(const FlightRecorder& recorder, const Plane& plane, const Objectives& objectives,
                        GameEnd end) {
    if (recorder.frames == 0) return "no frame was flown";
    if (recorder.cut_short)
        return "cut short after frame " + std::to_string(recorder.frames) +
               ": the next frame took longer than a flight script can say";
    std::string row = "final state: ";
    append_csv_row(row, recorder.frames, recorder.run_dt_ms / 1000.0, plane, objectives.met, end);
    return row;
}

void finish_recording(FlightRecorder& recorder, const std::optional<std::string>& closing) {
    write_run(recorder);
    std::FILE* out = recorder.file;
    if (closing) std::fprintf(out, "# %s\n", closing->c_str());
    // ferror also catches writes that failed during the flight, which are not checked there. fsync
    // comes before the rename so that the final name does not appear ahead of its data.
    bool written = std::fflush(out) == 0 && !std::ferror(out) && ::fsync(::fileno(out)) == 0;
    int error = errno ? errno : EIO;  // a write that failed earlier may have left no errno
    // Cleared before closing, so the destructor cannot close the file again when fail throws.
    recorder.file = nullptr;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    // The rename replaces an older recording of that name in one step; after a failed write it is
    // skipped and the older one stays.
    if (written && std::rename(recorder.temp_path.c_str(), recorder.path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(recorder.temp_path.c_str());
        fail(recorder, error);
    }
}
