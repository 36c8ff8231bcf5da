/*
 * Makes clouds ahead of the view, files them by position and drops them once the view has passed.
 * The field is a run of equal-length buckets without gaps, so a position leads straight to its
 * bucket by index. Serial numbers record the order of making, which filing by position would
 * otherwise lose, and queries use them to return clouds oldest first. Adding and discarding must
 * keep first_bucket, count and each bucket's minimum in step with the entries.
 */
#include "world/clouds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "world/random.h"
#include "world/rounding.h"

bool is_spawning_frame(long frame) {
    // frame / FPS rounded to one decimal is whole when the exact quotient
    // lies strictly within 0.05 of a whole number. The subtraction is exact
    // (the two are close), and no double lies between 0.05 and the double
    // nearest to it, so comparing with 0.05 is exact too.
    const double q = static_cast<double>(frame) / FPS;
    // Frame 58 passes, as 58 / 60 is about 0.033 short of 1; frame 57 is 0.05 short and fails.
    return std::abs(q - std::nearbyint(q)) < 0.05;
}

namespace {

double right_edge(const Cloud& c, int cloud_width, double pixel_to_length) {
    return static_cast<double>(c.position) + static_cast<double>(c.stretch_w * cloud_width) * pixel_to_length;
}

// Bucket number of a position, rounding down also below zero.
std::int64_t bucket_of(std::int64_t position) {
    const std::int64_t q = position / CLOUD_BUCKET_LENGTH;
    // Division truncates toward zero: -100 gives 0, whose start lies above it, so the bucket is
    // -1, while -250 divides evenly and stays at -1.
    return q * CLOUD_BUCKET_LENGTH > position ? q - 1 : q;
}

}  // namespace

void spawn_clouds(CloudField& clouds, Random& random, long frame, double view_right, double view_top) {
    if (!is_spawning_frame(frame)) return;
    // Behind the start the band from R to 1.5 R would be empty.
    if (view_right < 0 || view_top < 0) return;
    const std::int64_t count = random.uniform(1, 4);
    for (std::int64_t i = 0; i < count; ++i) {
        Cloud c;
        c.position = random.uniform(round_half_even(view_right), round_half_even(1.5 * view_right));
        c.altitude = random.uniform(round_half_even(0.5 * view_top), round_half_even(view_top));
        c.stretch_w = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
        c.stretch_h = static_cast<int>(random.uniform(1, MAX_CLOUD_STRETCH));
        // Tested only after all four draws, so a rejected candidate takes as many calls from the
        // random source as a kept one.
        if (c.altitude > MIN_CLOUD_ALTITUDE) clouds.add(c);
    }
}

void discard_clouds(CloudField& clouds, double view_left, int cloud_width, double pixel_to_length) {
    // Only a cloud whose left edge is left of the view's can go, and only
    // buckets that start left of the view can hold one.
    for (std::size_t b = 0; b < clouds.buckets.size(); ++b) {
        const auto start =
            static_cast<double>((clouds.first_bucket + static_cast<std::int64_t>(b)) * CLOUD_BUCKET_LENGTH);
        // Buckets run left to right, so the ones after this start even further right.
        if (start > view_left) break;
        CloudField::Bucket& bucket = clouds.buckets[b];
        // The minimum means nothing in an empty bucket, hence the order of the tests. If even the
        // leftmost cloud starts at or right of the view's edge, the bucket has nothing to drop.
        if (bucket.entries.empty() || static_cast<double>(bucket.min_position) >= view_left) continue;
        const std::size_t before = bucket.entries.size();
        // Erasing keeps the survivors' order, which clouds_between needs for its merge.
        std::erase_if(bucket.entries, [&](const CloudField::Entry& e) {
            return right_edge(e.cloud, cloud_width, pixel_to_length) <= view_left;
        });
        clouds.count -= before - bucket.entries.size();
        if (bucket.entries.size() != before && !bucket.entries.empty()) {
            bucket.min_position = bucket.entries.front().cloud.position;
            for (const CloudField::Entry& e : bucket.entries)
                bucket.min_position = std::min(bucket.min_position, e.cloud.position);
        }
    }
    // Only leading empty buckets go, and first_bucket moves with each one so that indices still
    // match positions. Empty buckets further along stay as placeholders.
    while (!clouds.buckets.empty() && clouds.buckets.front().entries.empty()) {
        clouds.buckets.pop_front();
        ++clouds.first_bucket;
    }
}

void CloudField::add(const Cloud& cloud) {
    const std::int64_t b = bucket_of(cloud.position);
    // An empty field starts at this cloud's bucket; otherwise it grows until it covers it. With
    // first_bucket 4 and two buckets, a cloud at 1900 m belongs to bucket 7, so two are appended
    // and its index is 3.
    if (buckets.empty()) first_bucket = b;
    while (b < first_bucket) {
        buckets.emplace_front();
        --first_bucket;
    }
    while (b >= first_bucket + static_cast<std::int64_t>(buckets.size())) buckets.emplace_back();
    Bucket& bucket = buckets[static_cast<std::size_t>(b - first_bucket)];
    // A bucket that has been emptied may still hold an old minimum, so its first new cloud always
    // replaces it.
    if (bucket.entries.empty() || cloud.position < bucket.min_position) bucket.min_position = cloud.position;
    bucket.entries.push_back({cloud, next_serial++});
    ++count;
}

// next_serial runs on, so serials are not reused after a clear.
void CloudField::clear() {
    buckets.clear();
    first_bucket = 0;
    count = 0;
}

std::vector<Cloud> CloudField::in_order() const {
    std::vector<const Entry*> all;
    for (const Bucket& bucket : buckets)
        for (const Entry& e : bucket.entries) all.push_back(&e);
    std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) { return a->serial < b->serial; });
    std::vector<Cloud> clouds;
    clouds.reserve(all.size());
    for (const Entry* e : all) clouds.push_back(e->cloud);
    return clouds;
}

double CloudField::right_end(int cloud_width, double pixel_to_length) const {
    // Starting from 0 means that clouds ending left of the world's origin also give 0.
    double end = 0;
    for (const Bucket& bucket : buckets)
        for (const Entry& e : bucket.entries) end = std::max(end, right_edge(e.cloud, cloud_width, pixel_to_length));
    return end;
}

// The pointers found lead into the buckets' vectors, so use them before the next add, discard or
// clear.
void clouds_between(const CloudField& clouds, double left, double right, std::vector<const CloudField::Entry*>& found,
                    std::vector<const CloudField::Entry*>& scratch) {
    found.clear();
    scratch.clear();
    // Written as a negation so that a NaN limit is also turned away before the casts to integer
    // below.
    if (clouds.buckets.empty() || !(left <= right)) return;
    const auto last = static_cast<std::int64_t>(clouds.buckets.size()) - 1;
    // Clamping keeps the indices in the deque. A range wholly outside it leaves from above to, and
    // the loop does not run.
    const std::int64_t from =
        std::max<std::int64_t>(bucket_of(static_cast<std::int64_t>(std::floor(left))) - clouds.first_bucket, 0);
    const std::int64_t to =
        std::min<std::int64_t>(bucket_of(static_cast<std::int64_t>(std::floor(right))) - clouds.first_bucket, last);
    const auto older = [](const CloudField::Entry* a, const CloudField::Entry* b) { return a->serial < b->serial; };
    // Each bucket is oldest first: merging them keeps the order of making.
    for (std::int64_t b = from; b <= to; ++b) {
        const std::size_t sorted = found.size();
        for (const CloudField::Entry& e : clouds.buckets[static_cast<std::size_t>(b)].entries) {
            const auto x = static_cast<double>(e.cloud.position);
            if (x >= left && x <= right) found.push_back(&e);
        }
        // The first clouds found are already in order, and a bucket that added none leaves nothing
        // to merge.
        if (sorted == 0 || found.size() == sorted) continue;
        scratch.clear();
        // Taken after the pushes, since they may move the vector's storage.
        const auto middle = found.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::merge(found.begin(), middle, middle, found.end(), std::back_inserter(scratch), older);
        found.swap(scratch);
    }
}
