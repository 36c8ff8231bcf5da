#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "sound/sound_frame.h"

// A single-producer, single-consumer ring of sound frames: the game thread
// pushes, the audio thread pops; neither ever waits or locks.
struct FrameQueue {
    static constexpr std::size_t CAPACITY = 64;  // a power of two
    std::array<SoundFrame, CAPACITY> slots{};
    std::atomic<std::size_t> head{0};  // next to pop, written by the consumer
    std::atomic<std::size_t> tail{0};  // next to push, written by the producer

    bool push(const SoundFrame& frame) {
        const std::size_t t = tail.load(std::memory_order_relaxed);
        if (t - head.load(std::memory_order_acquire) == CAPACITY) return false;
        slots[t % CAPACITY] = frame;
        tail.store(t + 1, std::memory_order_release);
        return true;
    }
    bool pop(SoundFrame& frame) {
        const std::size_t h = head.load(std::memory_order_relaxed);
        if (h == tail.load(std::memory_order_acquire)) return false;
        frame = slots[h % CAPACITY];
        head.store(h + 1, std::memory_order_release);
        return true;
    }
};
