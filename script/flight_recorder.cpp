#include "script/flight_recorder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <tuple>

#include "script/flight_csv.h"
#include "script/flight_script.h"
#include "script/printable.h"
#include "script/weather_words.h"

namespace {

namespace fs = std::filesystem;

// What the first line of a recording said before it named its target: such
// a leftover is a recording too.
constexpr const char* OLDER_FIRST_LINE = "# A flight recorded by flightsim";

constexpr const char* RECOVERED_NOTE = "# recovered: the game that recorded this flight ended without finishing it\n";

[[noreturn]] void refuse(const FlightRecorder& recorder, const std::string& why) {
    throw std::runtime_error("cannot write the recording \"" + printable(recorder.shown_path) + "\": " + why);
}

[[noreturn]] void fail(const FlightRecorder& recorder, int error) { refuse(recorder, std::strerror(error)); }

const char* kind_of_file(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// A recording takes the place of a regular file of its name (through a
// symbolic link: the link is replaced, the file it names is left alone),
// never of a device, a FIFO or a socket. Said now rather than after the flight.
void check_target(const FlightRecorder& recorder) {
    struct stat status;
    if (::stat(recorder.path.c_str(), &status) != 0) {
        if (errno == ENOENT) return;  // nothing there yet, or a link to nothing
        fail(recorder, errno);
    }
    if (S_ISDIR(status.st_mode)) fail(recorder, EISDIR);
    if (!S_ISREG(status.st_mode))
        refuse(recorder, std::string("it is ") + kind_of_file(status.st_mode) + ", not a regular file");
}

void release_lock(FlightRecorder& recorder) {
    if (recorder.lock_fd < 0) return;
    // Removed while still held, so no game takes a lock on a file about to go.
    ::unlink(recorder.lock_path.c_str());
    ::close(recorder.lock_fd);
    recorder.lock_fd = -1;
}

// The lock file beside the recording, held until the recording is done; the
// system lets go of it when the game dies, however it dies.
void take_lock(FlightRecorder& recorder) {
    recorder.lock_path = recorder.path + ".lock";
    for (;;) {
        const int fd = ::open(recorder.lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) fail(recorder, errno);
        struct stat held;
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            refuse(recorder, "its lock file \"" + printable(recorder.lock_path) + "\" is not a regular file");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) refuse(recorder, "another game is recording to it");
            fail(recorder, error);
        }
        // A game that finished in between removed the file we locked: lock the new one.
        struct stat named;
        if (::stat(recorder.lock_path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            recorder.lock_fd = fd;
            return;
        }
        ::close(fd);
    }
}

// Whether the game with this process number is gone. A number that is ours
// is a game before us: we have written nothing yet.
bool process_gone(pid_t pid) { return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH); }

// The process number in an unfinished recording's name, NAME.PID.tmp.
std::optional<pid_t> writer_of(const std::string& file_name, const std::string& target_name) {
    const std::string prefix = target_name + ".";
    const std::string suffix = ".tmp";
    if (file_name.size() <= prefix.size() + suffix.size() || !file_name.starts_with(prefix) ||
        !file_name.ends_with(suffix))
        return std::nullopt;
    const std::string digits = file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

std::optional<std::string> first_line(int fd) {
    char start[4096];
    const ssize_t n = ::pread(fd, start, sizeof start, 0);
    if (n <= 0) return std::nullopt;
    const void* end = std::memchr(start, '\n', static_cast<std::size_t>(n));
    if (!end) return std::nullopt;
    return std::string(start, static_cast<std::size_t>(static_cast<const char*>(end) - start));
}

// Cuts off a line that the killed game left half written.
bool cut_to_whole_lines(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return false;
    char block[4096];
    for (off_t end = status.st_size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof block));
        const ssize_t n = ::pread(fd, block, static_cast<std::size_t>(end - start), start);
        if (n != end - start) return false;
        for (ssize_t i = n; i-- > 0;)
            if (block[i] == '\n') return start + i + 1 == status.st_size || ::ftruncate(fd, start + i + 1) == 0;
        end = start;
    }
    return ::ftruncate(fd, 0) == 0;
}

// Renames without replacing anything: false, with errno EEXIST, when `to` exists.
bool rename_to_new(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without it: a new hard link replaces nothing either.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Keeps each unfinished recording to the same name whose game is gone as
// NAME.recovered-N.flight, cut to its whole lines. Files of that naming that
// are not recordings to this name, and the folder's other files, are left alone.
std::vector<std::string> recover_unfinished(const FlightRecorder& recorder) {
    const fs::path target(recorder.path);
    const std::string target_name = target.filename().string();
    const std::string ours = recording_first_line(recorder.path);
    std::vector<fs::path> leftovers;
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const auto writer = writer_of(it->path().filename().string(), target_name);
        if (writer && process_gone(*writer)) leftovers.push_back(it->path());
    }
    std::sort(leftovers.begin(), leftovers.end());

    std::vector<std::string> kept;
    int n = 1;
    for (const fs::path& leftover : leftovers) {
        const int fd = ::open(leftover.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status;
        std::optional<std::string> line;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) line = first_line(fd);
        const bool recording = line && (*line == ours || line->starts_with(OLDER_FIRST_LINE));
        if (!recording || !cut_to_whole_lines(fd)) {
            ::close(fd);
            continue;
        }
        // Only a note: the flight is kept whether or not it could be added.
        if (::lseek(fd, 0, SEEK_END) >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, RECOVERED_NOTE, std::strlen(RECOVERED_NOTE));
        }
        ::close(fd);
        for (;; ++n) {
            if (rename_to_new(leftover.string(), recovered_name(recorder.path, n))) {
                kept.push_back(recovered_name(recorder.shown_path, n++));
                break;
            }
            if (errno != EEXIST) break;  // left where it is, for the next time
        }
    }
    return kept;
}

void write_run(FlightRecorder& recorder) {
    if (recorder.run_frames == 0) return;
    std::FILE* out = recorder.file;
    if (recorder.run_dt_ms != recorder.written_dt_ms) {
        std::fprintf(out, "dt %d\n", recorder.run_dt_ms);
        recorder.written_dt_ms = recorder.run_dt_ms;
    }
    std::fprintf(out, "%ld", recorder.run_frames);
    bool any = false;
    for (const FlyingKey& key : FLYING_KEYS)
        if (recorder.run_keys.*key.held) {
            std::fprintf(out, " %s", key.name);
            any = true;
        }
    std::fputs(any ? "\n" : " -\n", out);
    recorder.run_frames = 0;
}

}  // namespace

std::string recording_first_line(const std::string& path) {
    return "# flightsim --record \"" + printable(fs::path(path).filename().string()) + "\"";
}

std::string recovered_name(const std::string& path, int n) {
    fs::path name(path);
    std::string stem = name.filename().string();
    const std::string extension = ".flight";
    if (stem.size() > extension.size() && stem.ends_with(extension)) stem.resize(stem.size() - extension.size());
    name.replace_filename(stem + ".recovered-" + std::to_string(n) + extension);
    return name.string();
}

FlightRecorder::~FlightRecorder() {
    if (file) {
        std::fclose(file);
        ::unlink(temp_path.c_str());
    }
    release_lock(*this);
}

std::vector<std::string> start_recording(FlightRecorder& recorder, const std::string& path) {
    recorder.shown_path = path;
    // The game changes its working folder to find its images.
    std::error_code ignored;
    recorder.path = std::filesystem::absolute(path, ignored).string();
    if (recorder.path.empty()) recorder.path = path;
    check_target(recorder);
    take_lock(recorder);
    std::vector<std::string> kept = recover_unfinished(recorder);
    recorder.temp_path = recorder.path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(recorder.temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) fail(recorder, errno);
    recorder.file = ::fdopen(fd, "w");
    if (!recorder.file) {
        const int error = errno;
        ::close(fd);
        ::unlink(recorder.temp_path.c_str());
        fail(recorder, error);
    }
    // Names what the file becomes, so a leftover is known for what it is.
    std::fprintf(recorder.file, "%s\n", recording_first_line(recorder.path).c_str());
    std::fflush(recorder.file);
    return kept;
}

void record_start(FlightRecorder& recorder, std::uint64_t seed, int target_altitude, int width, int height,
                  const char* start) {
    char lines[256];
    std::snprintf(lines, sizeof lines,
                  "# A flight recorded by flightsim " FLIGHTSIM_VERSION
                  "; flightsim --play or flightsim-replay "
                  "flies it again.\nseed %llu\ntarget %d\nwindow %d %d\n",
                  static_cast<unsigned long long>(seed), target_altitude, width, height);
    recorder.start_lines = lines;
    if (start) recorder.start_lines += std::string("start ") + start + "\n";
    std::fputs(recorder.start_lines.c_str(), recorder.file);
    std::fflush(recorder.file);
}

void record_weather(FlightRecorder& recorder, const WeatherSettings& settings) {
    const std::string line = "weather " + weather_words(settings) + "\n";
    recorder.start_lines += line;
    std::fputs(line.c_str(), recorder.file);
    std::fflush(recorder.file);
}

void rewrite_recording(FlightRecorder& recorder, const std::vector<FrameRun>& runs,
                       const std::vector<std::optional<WindowSize>>& resizes) {
    const std::string path = recorder.temp_path + ".rewound";
    // A leftover of a game that had our process number before us.
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) fail(recorder, errno);
    std::FILE* out = ::fdopen(fd, "w");
    if (!out) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        fail(recorder, error);
    }
    std::FILE* const old = recorder.file;
    FlightRecorder& r = recorder;
    const FlightRecorder::Written before{r.frames, r.cut_short, r.run_frames, r.run_dt_ms, r.run_keys, r.written_dt_ms,
                                         r.unflushed_ms};
    r.file = out;
    r.written_dt_ms = 0;
    r.run_frames = 0;
    r.frames = 0;
    r.cut_short = false;
    std::fprintf(out, "%s\n%s", recording_first_line(r.path).c_str(), r.start_lines.c_str());
    for (std::size_t n = 0; n < runs.size(); ++n) {
        if (n < resizes.size() && resizes[n]) std::fprintf(out, "resize %d %d\n", resizes[n]->w, resizes[n]->h);
        // Runs longer than a line holds go on the next lines.
        for (std::int64_t left = runs[n].frames; left > 0;) {
            const std::int64_t frames = std::min(left, MAX_LINE_FRAMES);
            r.run_frames = static_cast<long>(frames);
            r.run_dt_ms = runs[n].dt_ms;
            r.run_keys = runs[n].keys;
            r.frames += static_cast<long>(frames);
            write_run(r);
            left -= frames;
        }
    }
    r.unflushed_ms = 0;
    const bool written = std::fflush(out) == 0 && !std::ferror(out) && ::fsync(fd) == 0 &&
                         std::rename(path.c_str(), r.temp_path.c_str()) == 0;
    if (!written) {
        const int error = errno ? errno : EIO;
        std::fclose(out);
        ::unlink(path.c_str());
        r.file = old;
        std::tie(r.frames, r.cut_short, r.run_frames, r.run_dt_ms, r.run_keys, r.written_dt_ms, r.unflushed_ms) =
            std::tuple(before.frames, before.cut_short, before.run_frames, before.run_dt_ms, before.run_keys,
                       before.written_dt_ms, before.unflushed_ms);
        fail(recorder, error);
    }
    std::fclose(old);
}

void record_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys) {
    if (recorder.cut_short) return;
    if (dt_ms < 1 || dt_ms > MAX_DT_MS) {
        write_run(recorder);
        recorder.cut_short = true;
        return;
    }
    if (recorder.run_frames > 0 &&
        (dt_ms != recorder.run_dt_ms || keys != recorder.run_keys || recorder.run_frames == MAX_LINE_FRAMES))
        write_run(recorder);
    if (recorder.run_frames == 0) {
        recorder.run_dt_ms = dt_ms;
        recorder.run_keys = keys;
    }
    ++recorder.run_frames;
    ++recorder.frames;
    recorder.unflushed_ms += dt_ms;
}

void keep_recording_safe(FlightRecorder& recorder, const Plane& plane, const Objectives& objectives, GameEnd end) {
    if (!recorder.file || recorder.cut_short || recorder.unflushed_ms < RECORDING_FLUSH_MS) return;
    write_run(recorder);
    // The game's own row for the last frame written, as at the end: a
    // recovered flight can be checked against it.
    std::string& line = recorder.state_line;
    line.assign("# state: ");
    append_csv_row(line, recorder.frames, recorder.run_dt_ms / 1000.0, plane, objectives.met, end);
    line += '\n';
    // A failed write stays marked on the file and is told when the flight ends.
    std::fputs(line.c_str(), recorder.file);
    std::fflush(recorder.file);
    recorder.unflushed_ms = 0;
}

void record_resize(FlightRecorder& recorder, int w, int h) {
    if (recorder.cut_short) return;
    write_run(recorder);
    std::fprintf(recorder.file, "resize %d %d\n", w, h);
}

void record_game_frame(FlightRecorder& recorder, int dt_ms, const HeldKeys& keys,
                       const std::vector<WindowEvent>& events) {
    for (const WindowEvent& event : events)
        if (event.kind == WindowEvent::Kind::close) return;
    for (const WindowEvent& event : events)
        // A minimised window reports a zero size, which the game ignores.
        if (event.w > 0 && event.h > 0) record_resize(recorder, event.w, event.h);
    record_frame(recorder, dt_ms, keys);
}

std::string final_state(const FlightRecorder& recorder, const Plane& plane, const Objectives& objectives, GameEnd end) {
    if (recorder.frames == 0) return "no frame was flown";
    if (recorder.cut_short)
        return "cut short after frame " + std::to_string(recorder.frames) +
               ": the next frame took longer than a flight script can say";
    std::string row = "final state: ";
    append_csv_row(row, recorder.frames, recorder.run_dt_ms / 1000.0, plane, objectives.met, end);
    if (recorder.weather_columns) append_csv_weather(row, plane);
    return row;
}

void finish_recording(FlightRecorder& recorder, const std::optional<std::string>& closing) {
    write_run(recorder);
    std::FILE* out = recorder.file;
    if (closing) std::fprintf(out, "# %s\n", closing->c_str());
    bool written = std::fflush(out) == 0 && !std::ferror(out) && ::fsync(::fileno(out)) == 0;
    int error = errno ? errno : EIO;  // a write that failed earlier may have left no errno
    recorder.file = nullptr;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    // Something else may have taken the name during the flight: the flight
    // is then left where it is, to be recovered, and nothing is replaced.
    struct stat status;
    if (written && ::stat(recorder.path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        release_lock(recorder);
        refuse(recorder, std::string("it has become ") +
                             (S_ISDIR(status.st_mode) ? "a folder" : kind_of_file(status.st_mode)) +
                             "; the flight stays in \"" + printable(recorder.temp_path) + "\"");
    }
    if (written && std::rename(recorder.temp_path.c_str(), recorder.path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) ::unlink(recorder.temp_path.c_str());
    release_lock(recorder);
    if (!written) fail(recorder, error);
}
