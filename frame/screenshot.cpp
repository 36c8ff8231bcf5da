/*
 * Pictures pass through two queues guarded by one lock. take_screenshot copies the frame on the
 * caller's thread and queues a job; run_writer takes jobs in order, writes each through
 * write_picture and leaves one line in `said`, which screenshot_said hands out one per call. The
 * thread starts with the first job and ends once `stopping` is set and the queue is empty.
 */
#include "frame/screenshot.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "files/atomic_write.h"
#include "frame/png_file.h"
#include "session/picture_path.h"
#include "script/printable.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX's, for posix_spawnp

namespace {

// What `xdg-user-dir PICTURES` prints, run directly (no shell); none when it
// cannot be run or fails.
std::optional<std::string> xdg_user_dir_pictures() {
    std::array<int, 2> pipe_ends{};
    // O_CLOEXEC keeps both pipe ends out of the child; the copy that dup2 puts on its standard
    // output lacks the flag and so survives the exec.
    if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char* arguments[] = {program, which, nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[512];
        for (;;) {
            // End of file comes only when every write end is closed, so the parent has to close
            // its own before this loop or it would wait here forever.
            const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // The size is tested before appending, so output stops at 4608 bytes at most: 4096
            // still passes and one more buffer of 512 is added.
            if (n <= 0 || output.size() > 4096) break;
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(pipe_ends[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    // Waiting also reaps the child, which would otherwise stay a zombie; a signal only restarts
    // the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

// Writes one picture; the line that says where it went, or why not.
std::string write_picture(const ScreenshotWriter::Job& job) {
    std::string folder;
    try {
        const char* pictures = std::getenv("XDG_PICTURES_DIR");
        // An absolute path in the environment spares the child process; an unset or relative one
        // leads to asking xdg-user-dir.
        const std::optional<std::string> named =
            pictures && pictures[0] == '/' ? std::nullopt : xdg_user_dir_pictures();
        folder = pictures_folder(pictures, std::getenv("HOME"), named);
    } catch (const std::exception& error) {
        return std::string("Screenshot not saved: ") + error.what();
    }
    std::error_code made;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, made);
    if (made) return "Screenshot not saved: " + made.message() + " (" + printable(folder) + ")";
    // The picture is whole under a name of its own before it takes its name;
    // a link never replaces a file, so an existing picture is never written over.
    TemporaryFile temporary;
    // Made in the target folder itself, because a hard link cannot cross file systems.
    if (const int error = create_temporary(temporary, folder + "/" + picture_name(job.taken, 1), 0666))
        return "Screenshot not saved: " + std::string(std::strerror(error)) + " (" + printable(folder) + ")";
    std::string why;
    if (!write_png(job.pixels, temporary.fd, why)) {
        discard_temporary(temporary);
        return "Screenshot not saved: " + why;
    }
    // Only a taken name moves on to the next number: a second picture in the same second meets
    // EEXIST at 1 and gets 2. Any other error ends the attempt, as another number would not help.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = folder + "/" + picture_name(job.taken, n);
        const int error = link_temporary(temporary, path);
        if (error == 0) return "Screenshot: " + printable(path);
        if (error != EEXIST)
            return "Screenshot not saved: " + std::string(std::strerror(error)) + " (" + printable(path) + ")";
    }
    discard_temporary(temporary);
    return "Screenshot not saved: every name of this second is taken";
}

void run_writer(ScreenshotWriter& writer) {
    std::unique_lock held(writer.lock);
    for (;;) {
        // The condition is tested under the lock, so a job queued before the wait begins is not
        // missed.
        writer.wake.wait(held, [&writer] { return writer.stopping || !writer.jobs.empty(); });
        if (writer.jobs.empty()) return;  // stopping, and nothing left to write
        const ScreenshotWriter::Job job = writer.jobs.front();
        writer.jobs.pop_front();
        // Finding the folder and encoding run unlocked; otherwise take_screenshot and
        // screenshot_said would block the frame loop for that long.
        held.unlock();
        std::string line = write_picture(job);
        SDL_FreeSurface(job.pixels);
        held.lock();
        writer.said.push_back(std::move(line));
    }
}

}  // namespace

// The lock is released before the join, since the writer needs it to see `stopping` and to finish
// its jobs. Joining can therefore take as long as the pictures still queued. The last loop frees
// copies that no thread took.
ScreenshotWriter::~ScreenshotWriter() {
    {
        const std::lock_guard held(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    for (const Job& job : jobs) SDL_FreeSurface(job.pixels);
}

bool take_screenshot(ScreenshotWriter& writer, SDL_Surface* frame) {
    ScreenshotWriter::Job job;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &job.taken);
    // The frame's own pixels are drawn into again at once: the writer gets a copy.
    job.pixels = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    const std::lock_guard held(writer.lock);
    if (!job.pixels) {
        writer.said.push_back(std::string("Screenshot not saved: ") + SDL_GetError());
        return false;
    }
    writer.jobs.push_back(job);
    // A new thread first waits for the lock held here, so it finds the job already queued.
    if (!writer.thread.joinable()) writer.thread = std::thread(run_writer, std::ref(writer));
    writer.wake.notify_one();
    return true;
}

std::optional<std::string> screenshot_said(ScreenshotWriter& writer) {
    const std::lock_guard held(writer.lock);
    if (writer.said.empty()) return std::nullopt;
    std::string line = std::move(writer.said.front());
    writer.said.pop_front();
    return line;
}
