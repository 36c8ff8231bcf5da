#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads, started once, that draw bands of the frame alongside the thread
// that asks: a frame's bands are handed out one by one to whichever thread
// is free, the asking thread included, so a helper the system is slow to
// wake costs nothing but its share. The asking thread takes them from the
// first down, the helpers from the last up, so that each thread draws
// much the same lines frame after frame and finds them in its own cache.
struct BandPool {
    BandPool() = default;
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;
    ~BandPool();

    // Starts this many helper threads (none: everything on the asking thread).
    void start(int helpers);
    // The asking thread and the helpers.
    int threads() const { return static_cast<int>(helpers.size()) + 1; }

    // Calls work(band, thread) once for every band from 0 to bands - 1 and
    // returns when all are done. Thread 0 is the asking one; each thread
    // number is only ever used by one thread at a time. With first_is_mine,
    // band 0 is the asking thread's, drawn before any other it takes.
    void run(int bands, const std::function<void(int band, int thread)>& work, bool first_is_mine = false);

   private:
    // The completion rule: a frame is done when finished == bands and
    // busy == 0, both read under the mutex.
    // - Each band is taken exactly once (the atomic untaken), and whoever
    //   drew it adds it to finished under the mutex after the drawing
    //   returned: finished == bands means every band is drawn.
    // - A helper counts itself busy, under the mutex, from taking the work
    //   until it has added its bands and left its loop of taking; busy == 0
    //   means no helper still holds the work nor can take a band, so run()
    //   may return, the caller drop the work, and the next run() refill
    //   untaken without a late helper drawing the next frame's bands with
    //   this frame's work.
    // - run() clears the work under the lock in which it saw the rule hold:
    //   a helper waking after that finds no work and goes back to sleep.
    void serve(int thread);
    void stop();

    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    // The frame being drawn; guarded by the mutex but for untaken.
    const std::function<void(int, int)>* work = nullptr;
    int bands = 0;  // this frame's
    // The bands not yet taken: [first, end), as end << 32 | first, so that
    // both ends move in one atomic step.
    std::atomic<std::uint64_t> untaken{0};
    int take_first();
    int take_last();
    int finished = 0;  // bands drawn to the end
    int busy = 0;      // helpers working on this frame's bands
    std::uint64_t generation = 0;
    bool stopping = false;
};
