#pragma once

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct SDL_Surface;

// Screenshots (F12) written on a thread of their own: the frame loop only
// copies the frame's pixels and goes on; the writer finds the pictures
// folder, encodes the PNG and says where it went.
struct ScreenshotWriter {
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter();  // writes what was asked for, then stops the thread

    struct Job {
        SDL_Surface* pixels = nullptr;  // the writer's own copy, freed by it
        std::tm taken{};                // local time of the key press
    };
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<std::string> said;  // one line per picture, for the player
    bool stopping = false;
    std::thread thread;  // started with the first picture
};

// Copies `frame` and hands it to the writer. False (with the line in
// `said`) when even the copy cannot be made.
bool take_screenshot(ScreenshotWriter& writer, SDL_Surface* frame);

// The oldest line a finished picture left, if any.
std::optional<std::string> screenshot_said(ScreenshotWriter& writer);
