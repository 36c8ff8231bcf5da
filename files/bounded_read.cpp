/*
 * Reads a whole file into memory under a size limit. The checks are made on the opened descriptor
 * rather than the name, so they hold for the very file that is read. Every way out closes the
 * descriptor, and the text is handed over only when the status is ok.
 */
#include "files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The error arrives by value, so the close here cannot overwrite the errno being reported. An fd
// of -1 means nothing was opened.
BoundedRead failed(int fd, int error) {
    if (fd >= 0) ::close(fd);
    BoundedRead result;
    result.status = error == ENOENT ? ReadStatus::missing : ReadStatus::failed;
    result.error = error;
    return result;
}

BoundedRead refused(int fd, ReadStatus status) {
    ::close(fd);
    BoundedRead result;
    result.status = status;
    return result;
}

}  // namespace

BoundedRead read_regular_file(const std::string& path, std::size_t max_bytes) {
    // O_NONBLOCK: opening a FIFO with no writer, or a device, returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(-1, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) return failed(fd, errno);
    if (!S_ISREG(status.st_mode)) return refused(fd, ReadStatus::not_regular);
    // Turns a large file away before any memory is set aside for it.
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > max_bytes)
        return refused(fd, ReadStatus::too_big);
    // A regular file: reads of it block as they should from here on.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return failed(fd, errno);
    // The file may grow while it is read: one byte past the bound says so.
    BoundedRead result;
    // The spare byte lets a file of unchanged size reach its end without the buffer growing.
    result.text.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == result.text.size()) {
            if (done > max_bytes) break;
            // With a bound of 10 and a file first seen as 4 bytes, the buffer goes 5, 10, 11.
            // Filling all 11 proves the file too big and ends the loop.
            result.text.resize(std::min(max_bytes + 1, done * 2));
        }
        const ssize_t n = ::read(fd, result.text.data() + done, result.text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(fd, errno);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A fresh result drops the partial text already read.
    if (done > max_bytes) return BoundedRead{ReadStatus::too_big, {}, 0};
    result.text.resize(done);
    result.status = ReadStatus::ok;
    return result;
}

std::string read_problem(const BoundedRead& read, std::size_t max_bytes) {
    switch (read.status) {
        case ReadStatus::ok: return "";
        case ReadStatus::missing: return std::strerror(ENOENT);
        case ReadStatus::not_regular: return "it is not a regular file";
        case ReadStatus::too_big: return "larger than " + std::to_string(max_bytes) + " bytes";
        case ReadStatus::failed: break;
    }
    // A failure that carries no errno is described as an I/O error.
    return std::strerror(read.error ? read.error : EIO);
}
