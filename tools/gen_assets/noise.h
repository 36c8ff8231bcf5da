// Fixed-seed randomness for the pictures: every run draws the same pixels.
#pragma once

#include <cstdint>

namespace gen {

// SplitMix64: small, fast and identical on every platform.
class Rng {
   public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }

   private:
    std::uint64_t state_;
};

// A well-mixed hash of a lattice point, uniform in [0, 1).
inline double hash01(int x, int y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343ULL ^ static_cast<std::uint32_t>(y) * 0xD8163841ULL ^
                      seed * 0xCB1AB31FULL;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// Wraps x into [0, period).
inline int wrap(int x, int period) { return ((x % period) + period) % period; }

}  // namespace gen
