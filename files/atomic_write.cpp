/*
 * Writes a file under a temporary name and gives it its real name only once its content is on the
 * disk. The calls go create_temporary, write_all, then commit_temporary to replace the target or
 * link_temporary to refuse an existing name. TemporaryFile carries the state between them: an fd
 * of -1 means nothing is open, an empty path means nothing is left to remove, and
 * discard_temporary relies on both.
 */
#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace {

// Names tried before giving up: each is taken only by a planted file or
// another writer, so a few are plenty.
constexpr int NAME_TRIES = 100;

std::string random_letters() {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    // Without random bytes ready, the clock and process id serve instead of waiting. A clash costs
    // only another try, since the file is created exclusively.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        constexpr std::uint64_t SPREAD = 0x9E3779B97F4A7C15u;
        bits = (static_cast<std::uint64_t>(now.tv_nsec) * SPREAD) ^ static_cast<std::uint64_t>(::getpid());
    }
    std::string out;
    for (int i = 0; i < 8; ++i) {
        // The size counts the closing NUL, hence the -1: 36 characters to pick from.
        out += LETTERS[bits % (sizeof LETTERS - 1)];
        bits /= sizeof LETTERS - 1;
    }
    return out;
}

// "saves/log.txt" gives "saves/.log.txt.k3x9a0bq.part". Staying in the same folder matters because
// a rename cannot cross file systems.
std::string temporary_name(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + name + "." + random_letters() + ".part";
}

// "saves/log.txt" gives "saves", "/log.txt" gives "/", and a bare name gives ".".
std::string folder_of(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

}  // namespace

int create_temporary(TemporaryFile& file, const std::string& target, mode_t mode) {
    discard_temporary(file);
    file.target = target;
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        file.path = temporary_name(target);
        file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file.fd >= 0) return 0;
        // Only a taken name is worth another try; a missing folder or a denied permission would
        // fail again.
        if (errno != EEXIST) break;
    }
    const int error = errno;
    // The name may belong to another writer's file, so it is forgotten here lest a later discard
    // remove that file.
    file.path.clear();
    return error;
}

// A write may take only part of the text, so it goes on from there. After an error the temporary
// file is left for the caller to discard.
int write_all(TemporaryFile& file, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno and would loop forever, so it counts as an I/O error.
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int commit_temporary(TemporaryFile& file) {
    int error = 0;
    // The flush comes before the rename; otherwise a power cut could leave the target's name on
    // incomplete data.
    if (::fsync(file.fd) != 0) error = errno;
    if (::close(file.fd) != 0 && error == 0) error = errno;
    file.fd = -1;
    if (error == 0 && ::rename(file.path.c_str(), file.target.c_str()) != 0) error = errno;
    if (error != 0) {
        discard_temporary(file);
        return error;
    }
    file.path.clear();
    // The target is already replaced by now, so a failure to flush the folder is not reported.
    const int dir = ::open(folder_of(file.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int link_temporary(TemporaryFile& file, const std::string& name) {
    int error = 0;
    // On a retry after EEXIST the file is already flushed and closed, and only the link is tried
    // again.
    if (file.fd >= 0) {
        if (::fsync(file.fd) != 0) error = errno;
        if (::close(file.fd) != 0 && error == 0) error = errno;
        file.fd = -1;
    }
    if (error == 0 && ::link(file.path.c_str(), name.c_str()) != 0) error = errno;
    if (error == EEXIST) return error;
    if (error != 0) {
        discard_temporary(file);
        return error;
    }
    ::unlink(file.path.c_str());
    file.path.clear();
    file.target = name;
    return 0;
}

void discard_temporary(TemporaryFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    if (!file.path.empty()) ::unlink(file.path.c_str());
    file.path.clear();
}

int write_file_atomically(const std::string& target, std::string_view text, mode_t mode) {
    TemporaryFile file;
    if (const int error = create_temporary(file, target, mode)) return error;
    if (const int error = write_all(file, text)) {
        discard_temporary(file);
        return error;
    }
    return commit_temporary(file);
}
