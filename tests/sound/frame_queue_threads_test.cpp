#include <gtest/gtest.h>

#include <thread>

#include "sound/frame_queue.h"

// The game thread pushing while the audio thread pops, as in the game: every
// frame the queue took arrives once, whole and in order. Run under
// ThreadSanitizer too (make test-tsan), which checks the ring's ordering.
TEST(FrameQueue, FramesPushedOnOneThreadArriveWholeAndInOrderOnAnother) {
    constexpr int FRAMES = 20000;
    FrameQueue queue;
    std::thread game([&] {
        for (int n = 0; n < FRAMES;) {
            SoundFrame f;
            f.spool = static_cast<float>(n);
            f.touchdown = static_cast<float>(n) * 2;
            if (queue.push(f))
                ++n;
            else
                std::this_thread::yield();
        }
    });
    int next = 0;
    bool whole = true;
    while (next < FRAMES) {
        SoundFrame out;
        if (!queue.pop(out)) {
            std::this_thread::yield();
            continue;
        }
        if (out.spool != static_cast<float>(next) || out.touchdown != static_cast<float>(next) * 2) whole = false;
        ++next;
    }
    game.join();
    EXPECT_TRUE(whole);
    SoundFrame out;
    EXPECT_FALSE(queue.pop(out));
}
