#include "render/band_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// The pool on its own, with work that only counts: every band once per run,
// a thread number never used by two threads at once, and the asking thread's
// first band when it asks for it. Run under ThreadSanitizer too (make test-tsan).
TEST(BandPool, EveryBandOnceAndEachThreadNumberOnOneThreadAtATime) {
    for (int helpers : {0, 1, 3}) {
        BandPool pool;
        pool.start(helpers);
        ASSERT_EQ(pool.threads(), helpers + 1);
        std::vector<std::atomic<int>> in_use(static_cast<std::size_t>(pool.threads()));
        for (int run = 0; run < 300; ++run) {
            const int count = run % 13;  // none, fewer bands than threads, and many more
            const bool first_is_mine = run % 3 == 0;
            std::vector<std::atomic<int>> drawn(static_cast<std::size_t>(count));
            std::vector<int> drawer(static_cast<std::size_t>(count), -1);
            std::atomic<bool> overlap{false};
            pool.run(
                count,
                [&](int band, int thread) {
                    if (in_use[static_cast<std::size_t>(thread)].fetch_add(1) != 0) overlap = true;
                    drawn[static_cast<std::size_t>(band)].fetch_add(1);
                    drawer[static_cast<std::size_t>(band)] = thread;  // each band's own slot
                    in_use[static_cast<std::size_t>(thread)].fetch_sub(1);
                },
                first_is_mine);
            ASSERT_FALSE(overlap) << helpers << " helpers, run " << run;
            for (int band = 0; band < count; ++band)
                ASSERT_EQ(drawn[static_cast<std::size_t>(band)].load(), 1)
                    << helpers << " helpers, run " << run << ", band " << band;
            if (first_is_mine && count > 0) {
                ASSERT_EQ(drawer[0], 0) << helpers << " helpers, run " << run;
            }
        }
    }
}
