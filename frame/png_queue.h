#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

// Pictures written as PNG files on a thread of their own while the next
// frame is drawn. Each goes to a unique temporary name beside its own and
// takes that name when whole. At most PNG_QUEUE_DEPTH pictures wait; the
// frame that would make one more waits for the writer.
inline constexpr std::size_t PNG_QUEUE_DEPTH = 4;

struct PngQueue {
    PngQueue() = default;
    PngQueue(const PngQueue&) = delete;
    PngQueue& operator=(const PngQueue&) = delete;
    ~PngQueue();  // stops the thread; pictures not yet written are dropped

    struct Picture {
        std::vector<unsigned char> rgb;  // rows of 8-bit red, green, blue, no gaps
        int w = 0;
        int h = 0;
        std::string path;
    };
    std::mutex lock;
    std::condition_variable wake;  // a picture came, or the end
    std::condition_variable room;  // a picture was written
    std::deque<Picture> waiting;
    std::vector<std::vector<unsigned char>> spare;  // written pictures' buffers, for the next
    bool writing = false;                           // the writer holds a picture
    bool stopping = false;
    std::string failure;  // the first picture that could not be written, and why
    std::thread thread;   // started with the first picture
};

// Copies `picture` (any format) and queues it for `path`. Throws
// std::runtime_error with the first failure of any picture queued before.
void queue_png(PngQueue& queue, SDL_Surface* picture, const std::string& path);

// Waits until every queued picture is written. Throws std::runtime_error
// with the first failure.
void finish_png_queue(PngQueue& queue);
