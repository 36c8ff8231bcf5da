/*
 * Splits a frame's bands between the calling thread and sleeping helpers. run() publishes the work
 * under the mutex and wakes the helpers, then both sides take bands from opposite ends of one
 * atomic range until it is empty. Each side adds up its own bands and reports them once, under the
 * mutex, where run() waits for the total.
 */
#include "render/band_pool.h"

BandPool::~BandPool() { stop(); }

void BandPool::start(int count) {
    stop();
    stopping = false;
    for (int n = 1; n <= count; ++n) helpers.emplace_back([this, n] { serve(n); });
}

void BandPool::stop() {
    {
        // Set under the mutex, so a helper about to sleep cannot miss both the flag and the
        // wake-up.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& t : helpers) t.join();
    helpers.clear();
}

int BandPool::take_first() {
    std::uint64_t range = untaken.load();
    for (;;) {
        const auto first = static_cast<int>(range & 0xffffffffu);
        if (first >= static_cast<int>(range >> 32)) return -1;
        // A failed exchange reloads range, so the emptiness test is repeated on fresh values
        // before another try.
        if (untaken.compare_exchange_weak(range, range + 1)) return first;
    }
}

int BandPool::take_last() {
    std::uint64_t range = untaken.load();
    for (;;) {
        const auto end = static_cast<int>(range >> 32);
        if (static_cast<int>(range & 0xffffffffu) >= end) return -1;
        // Lowers only the upper half: [1, 4) hands out band 3 and leaves [1, 3).
        if (untaken.compare_exchange_weak(range, range - (std::uint64_t{1} << 32))) return end - 1;
    }
}

void BandPool::run(int count, const std::function<void(int, int)>& draw, bool first_is_mine) {
    if (helpers.empty()) {
        for (int band = 0; band < count; ++band) draw(band, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        work = &draw;
        bands = count;
        // Starting at 1 keeps band 0 out of the helpers' reach.
        untaken = static_cast<std::uint64_t>(count) << 32 | (first_is_mine && count > 0 ? 1 : 0);
        finished = 0;
        ++generation;
    }
    wake.notify_all();
    int mine = 0;
    if (first_is_mine && count > 0) {
        draw(0, 0);
        ++mine;
    }
    for (int band; (band = take_first()) >= 0; ++mine) draw(band, 0);
    std::unique_lock<std::mutex> lock(mutex);
    finished += mine;
    done.wait(lock, [&] { return finished == bands && busy == 0; });
    // A helper waking from now on finds nothing to do.
    work = nullptr;
}

void BandPool::serve(int thread) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int, int)>* draw = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || generation != seen; });
            if (stopping) return;
            seen = generation;
            // A helper that wakes after the frame is done, or starts with seen at 0 after earlier
            // frames, gets here with no work and waits again.
            if (!work) continue;
            draw = work;
            ++busy;
        }
        int mine = 0;
        for (int band; (band = take_last()) >= 0; ++mine) (*draw)(band, thread);
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished += mine;
            --busy;
        }
        done.notify_all();
    }
}
