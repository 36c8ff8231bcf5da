#pragma once

// Snapshots of a played flight's whole state, kept as the flight is played so
// that a seek starts from the nearest one before its target and flies only
// the frames between.
//
// When: after every `every`-th frame (and at the start, frame 0), in order;
// a frame at or before the last one kept is not kept again. How many: at
// most `most`, of at most `most_bytes` together; one more thins them to
// every other one (the start is always kept) and doubles `every`, so a
// flight of any length costs at most that memory, and a seek flies fewer
// than `every` frames.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A snapshot every this many frames at first.
inline constexpr std::int64_t FIRST_SNAPSHOT_EVERY = 16;
// The most snapshots kept, and their most memory. A state grows with the
// clouds piled up ahead (some 300 kB after an hour of cruise), so on a long
// flight the memory decides: an hour at 60 frames a second keeps one
// snapshot every few thousand frames, which a seek flies unseen in a few
// milliseconds.
inline constexpr std::size_t MOST_SNAPSHOTS = 2048;
inline constexpr std::size_t MOST_SNAPSHOT_BYTES = std::size_t{32} << 20;

template <class State>
struct Snapshots {
    struct Kept {
        std::int64_t frame = 0;  // the state after this frame
        State state;
        std::size_t bytes = 0;  // its memory, as told when kept
    };
    std::int64_t every = FIRST_SNAPSHOT_EVERY;
    std::size_t most = MOST_SNAPSHOTS;
    std::size_t most_bytes = MOST_SNAPSHOT_BYTES;
    std::vector<Kept> kept;  // by frame
    std::size_t bytes = 0;   // of all kept
};

// Whether the state after `frame` is to be kept (asked before copying it).
template <class State>
bool wants_snapshot(const Snapshots<State>& snapshots, std::int64_t frame) {
    if (frame % snapshots.every != 0) return false;
    return snapshots.kept.empty() || frame > snapshots.kept.back().frame;
}

// Keeps the state after `frame`, of `bytes` memory, if it is wanted; thins
// the snapshots past the bounds.
template <class State>
void keep_snapshot(Snapshots<State>& snapshots, std::int64_t frame, State state, std::size_t bytes = 0) {
    if (!wants_snapshot(snapshots, frame)) return;
    snapshots.kept.push_back({frame, std::move(state), bytes});
    snapshots.bytes += bytes;
    while (snapshots.kept.size() > 1 &&
           (snapshots.kept.size() > snapshots.most || snapshots.bytes > snapshots.most_bytes)) {
        snapshots.every *= 2;
        const std::int64_t every = snapshots.every;
        std::erase_if(snapshots.kept, [every](const auto& k) { return k.frame % every != 0; });
        snapshots.bytes = 0;
        for (const auto& k : snapshots.kept) snapshots.bytes += k.bytes;
    }
}

// The snapshot of the latest frame at or before `frame`; null when none is.
template <class State>
const typename Snapshots<State>::Kept* snapshot_before(const Snapshots<State>& snapshots, std::int64_t frame) {
    const auto after = std::upper_bound(snapshots.kept.begin(), snapshots.kept.end(), frame,
                                        [](std::int64_t f, const auto& k) { return f < k.frame; });
    if (after == snapshots.kept.begin()) return nullptr;
    return &*(after - 1);
}

// Lets go of the snapshots after `frame` (the flight goes another way from there).
template <class State>
void drop_snapshots_after(Snapshots<State>& snapshots, std::int64_t frame) {
    while (!snapshots.kept.empty() && snapshots.kept.back().frame > frame) {
        snapshots.bytes -= snapshots.kept.back().bytes;
        snapshots.kept.pop_back();
    }
}
