#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "script/printable.h"

namespace {


[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// The file's text, or why it cannot be had; ENOENT when it is missing.
struct ReadResult {
    std::string text;
    std::string problem;
    bool missing = false;
};

ReadResult read_whole(const std::string& path) {
    ReadResult result;
    // O_NONBLOCK: opening a FIFO with no writer must not hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.problem = std::strerror(errno);
        return result;
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        result.problem = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        result.problem = "not a regular file";
    } else if (status.st_size > MAX_SETTINGS_BYTES) {
        result.problem = "larger than " + std::to_string(MAX_SETTINGS_BYTES) + " bytes";
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            result.text.append(buffer, static_cast<std::size_t>(n));
            // A file still growing is bounded as well.
            if (result.text.size() > static_cast<std::size_t>(MAX_SETTINGS_BYTES)) {
                result.problem = "larger than " + std::to_string(MAX_SETTINGS_BYTES) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// Renames `path` to a free name NAME.bad, NAME.2.bad ...; never over another.
std::string set_aside(const std::string& path, int& error) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = n == 1 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
        // link() fails rather than replace: two games never take the same name.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) {
            // A file system without hard links: a rename after a check.
            struct stat status{};
            if (::lstat(aside.c_str(), &status) == 0) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
            error = errno;
            return "";
        }
    }
    error = EEXIST;
    return "";
}

}  // namespace

std::string settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/flightsim/" + SETTINGS_FILE;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/flightsim/" + SETTINGS_FILE;
    throw std::runtime_error("no folder for the settings: neither XDG_CONFIG_HOME nor HOME is set");
}

LoadedSettings load_settings(const std::string& path, const KnownKey& known) {
    LoadedSettings loaded;
    const ReadResult read = read_whole(path);
    if (read.missing) return loaded;
    std::string problem = read.problem;
    if (problem.empty()) {
        ParsedSettings parsed = parse_settings(read.text, known);
        if (parsed.problem.empty()) {
            loaded.settings = std::move(parsed.settings);
            loaded.from_file = true;
            return loaded;
        }
        problem = parsed.problem;
    }
    int error = 0;
    const std::string aside = set_aside(path, error);
    if (aside.empty())
        loaded.warning = "flightsim: the settings file " + in_quotes(path) + " cannot be used (" + problem +
                         ") nor set aside (" + std::strerror(error) + "); the default settings are used";
    else
        loaded.warning = "flightsim: the settings file " + in_quotes(path) + " cannot be used (" + problem +
                         "); kept as " + in_quotes(aside) + ", the default settings are used";
    return loaded;
}

std::optional<Settings> peek_settings(const std::string& path, const KnownKey& known) {
    const ReadResult read = read_whole(path);
    if (!read.problem.empty()) return std::nullopt;
    ParsedSettings parsed = parse_settings(read.text, known);
    if (!parsed.problem.empty()) return std::nullopt;
    return parsed.settings;
}

void save_settings(const std::string& path, const Settings& settings) {
    const std::filesystem::path file(path);
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    if (made) throw std::runtime_error("cannot make the folder " + in_quotes(file.parent_path().string()) + ": " +
                                       made.message());
    const std::string text = settings_text(settings);
    // A name of our own beside the file: the process and a counter, made
    // only when nothing stands there, never through a link.
    static unsigned attempt = 0;
    std::string temporary;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = path + "." + std::to_string(::getpid()) + "." + std::to_string(++attempt) + "." +
                    std::to_string(std::time(nullptr)) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) fail("cannot write the settings file " + in_quotes(temporary), errno);
    }
    if (fd < 0) fail("cannot write the settings file " + in_quotes(temporary), EEXIST);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            fail("cannot write the settings file " + in_quotes(temporary), error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write the settings file " + in_quotes(temporary), error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write the settings file " + in_quotes(path), error);
    }
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
