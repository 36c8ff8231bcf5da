#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sound/frame_queue.h"
#include "sound/sound_link.h"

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

// The whole link across two threads, as in the game: the game thread sends
// frames and turns mute, pause and the volume while the audio thread fills
// buffers. ThreadSanitizer (make test-tsan) checks that they share nothing
// but the queue and the atomics.
TEST(SoundLink, TheAudioThreadFillsWhileTheGameSendsAndMutes) {
    SoundLink link;
    Synth synth;
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buffer(2 * 256);
        while (!done.load()) fill(link, synth, buffer.data(), 256);
        // Once more after the last frame, however little this thread ran
        // meanwhile: the frames still queued arrive.
        fill(link, synth, buffer.data(), 256);
    });
    for (int n = 0; n < 3000; ++n) {
        SoundFrame f;
        f.spool = static_cast<float>(n % 100) / 100.0f;
        f.airflow = 0.5f;
        f.touchdown = n % 50 == 0 ? 1.0f : 0.0f;
        send_frame(link, f);
        if (n % 200 == 0) link.muted = !link.muted;
        if (n % 300 == 0) link.paused = !link.paused;
        link.volume = n % 101;
        if (n % 100 == 0) std::this_thread::yield();
    }
    done = true;
    audio.join();
    EXPECT_TRUE(synth.started);
}
