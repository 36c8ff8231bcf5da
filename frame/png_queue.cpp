/*
 * Moves PNG writing off the thread that draws. queue_png copies a picture's pixels and appends the
 * copy; run_writer, on the queue's own thread, takes copies from the front, writes them and
 * returns their buffers to `spare` for later pictures. `lock` guards the shared fields but is
 * released during the slow copying and writing. The first failed write stays in the queue, and
 * later calls of queue_png and finish_png_queue throw it.
 */
#include "frame/png_queue.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "files/atomic_write.h"
#include "frame/png_file.h"
#include "script/printable.h"

namespace {

// Writes one picture; empty, or why it could not be written.
std::string write_picture(const PngQueue::Picture& picture) {
    const auto cannot = [&](const std::string& why) {
        return "cannot write the picture " + in_quotes(picture.path) + ": " + why;
    };
    TemporaryFile temporary;
    if (const int error = create_temporary(temporary, picture.path, 0666)) return cannot(std::strerror(error));
    std::string why;
    // Rows are packed without gaps: 640 pixels make a pitch of 1920 bytes.
    const RgbPixels pixels{picture.rgb.data(), picture.w, picture.h, 3 * picture.w};
    if (!write_png(pixels, temporary.fd, why)) {
        discard_temporary(temporary);
        return cannot(why);
    }
    if (const int error = commit_temporary(temporary)) return cannot(std::strerror(error));
    return "";
}

void run_writer(PngQueue& queue) {
    std::unique_lock held(queue.lock);
    for (;;) {
        queue.wake.wait(held, [&queue] { return queue.stopping || !queue.waiting.empty(); });
        if (queue.stopping) return;
        PngQueue::Picture picture = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        // Set under the same lock as the pop, so finish_png_queue cannot find the queue empty
        // while this picture is still being written.
        queue.writing = true;
        // After a failure the rest is dropped: the run stops at its next picture.
        const bool failed = !queue.failure.empty();
        held.unlock();
        std::string failure = failed ? "" : write_picture(picture);
        held.lock();
        if (queue.failure.empty()) queue.failure = std::move(failure);
        queue.spare.push_back(std::move(picture.rgb));
        queue.writing = false;
        queue.room.notify_all();
    }
}

[[noreturn]] void fail(const std::string& failure) { throw std::runtime_error(failure); }

}  // namespace

PngQueue::~PngQueue() {
    {
        // Without the lock, the writer could test `stopping`, miss the notification and then sleep
        // on, leaving join() waiting for good.
        const std::lock_guard held(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void queue_png(PngQueue& queue, SDL_Surface* picture, const std::string& path) {
    std::unique_lock held(queue.lock);
    // With four pictures waiting, a fifth is held here until the writer takes one; a failure ends
    // the wait too and is thrown.
    queue.room.wait(held, [&queue] { return !queue.failure.empty() || queue.waiting.size() < PNG_QUEUE_DEPTH; });
    if (!queue.failure.empty()) fail(queue.failure);
    PngQueue::Picture copy;
    if (!queue.spare.empty()) {
        copy.rgb = std::move(queue.spare.back());
        queue.spare.pop_back();
    }
    held.unlock();
    // The frame's own pixels are drawn into again at once: the writer gets a copy.
    copy.w = picture->w;
    copy.h = picture->h;
    copy.path = path;
    copy.rgb.resize(static_cast<std::size_t>(copy.w) * static_cast<std::size_t>(copy.h) * 3);
    if (SDL_ConvertPixels(copy.w, copy.h, picture->format->format, picture->pixels, picture->pitch,
                          SDL_PIXELFORMAT_RGB24, copy.rgb.data(), 3 * copy.w) != 0)
        fail("cannot write the picture " + in_quotes(path) + ": " + SDL_GetError());
    // The depth is not tested again after the copying, so the limit holds while a single thread
    // queues pictures.
    held.lock();
    queue.waiting.push_back(std::move(copy));
    if (!queue.thread.joinable()) queue.thread = std::thread(run_writer, std::ref(queue));
    queue.wake.notify_one();
}

void finish_png_queue(PngQueue& queue) {
    std::unique_lock held(queue.lock);
    queue.room.wait(held, [&queue] { return !queue.failure.empty() || (queue.waiting.empty() && !queue.writing); });
    if (!queue.failure.empty()) fail(queue.failure);
}
