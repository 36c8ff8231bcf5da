#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct Random;

// A cloud stands still in the world; the view moves past it. Its picture is
// the loaded cloud stretched by whole factors, shared by all clouds of the
// same stretch.
struct Cloud {
    std::int64_t position = 0;  // m, world x of the left edge
    std::int64_t altitude = 0;  // m, bottom edge
    int stretch_w = 1;          // 1 to 4
    int stretch_h = 1;          // 1 to 4
};

inline constexpr int FPS = 60;
inline constexpr int MAX_CLOUD_STRETCH = 4;
// One stretched picture per pair of whole stretch factors.
inline constexpr std::size_t CLOUD_PICTURE_COUNT = std::size_t{MAX_CLOUD_STRETCH} * std::size_t{MAX_CLOUD_STRETCH};
inline constexpr std::int64_t MIN_CLOUD_ALTITUDE = 250;  // m, strictly above

// Frames whose frame / FPS rounds to a whole number at one decimal place.
bool is_spawning_frame(long frame);

// The clouds alive, in the order they were made. Clouds never move, so they
// are kept in buckets by position: the view finds the clouds it shows, and
// drops those it has passed, without going through every cloud alive (tens
// of thousands pile up ahead on a very long flight or a long wait on the
// runway). A bucket keeps its clouds oldest first.
inline constexpr std::int64_t CLOUD_BUCKET_LENGTH = 250;  // m

struct CloudField {
    struct Entry {
        Cloud cloud;
        std::uint64_t serial;  // order of making
    };
    struct Bucket {
        std::vector<Entry> entries;
        std::int64_t min_position = 0;  // of its clouds, when it has any
    };

    void add(const Cloud& cloud);
    void clear();
    std::size_t size() const { return count; }
    // Every cloud alive, oldest first (for tests and tools; it copies).
    std::vector<Cloud> in_order() const;
    // World x of the right edge of the rightmost cloud; 0 with none.
    double right_end(int cloud_width, double pixel_to_length) const;

    // Bucket b holds the positions from (first_bucket + b) * CLOUD_BUCKET_LENGTH on.
    std::deque<Bucket> buckets;
    std::int64_t first_bucket = 0;
    std::uint64_t next_serial = 0;
    std::size_t count = 0;
};

// On a spawning frame, draws one to four candidates ahead of the view's right
// edge R (from R to 1.5 R) and between half the view's top T and T; keeps
// those above the minimum altitude. Spawns nothing while R or T is negative.
void spawn_clouds(CloudField& clouds, Random& random, long frame, double view_right, double view_top);

// Drops the clouds whose right edge is at or left of the view's left edge.
void discard_clouds(CloudField& clouds, double view_left, int cloud_width, double pixel_to_length);

// The clouds whose left edge lies from `left` to `right` (world x), oldest
// first, into `found`; `scratch` is room for merging. Both are cleared
// first and keep their storage from frame to frame.
void clouds_between(const CloudField& clouds, double left, double right, std::vector<const CloudField::Entry*>& found,
                    std::vector<const CloudField::Entry*>& scratch);

// Index of a cloud's stretch among the shared stretched pictures.
inline int stretch_index(int stretch_w, int stretch_h) { return (stretch_w - 1) * MAX_CLOUD_STRETCH + (stretch_h - 1); }
