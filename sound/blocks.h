#pragma once

// The building blocks of the game's sound: noise, oscillator, filters,
// envelopes and a stereo mix. Plain values, no allocation, no device: they
// run the same in the audio callback, in the replay tool and in the tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

inline constexpr int SAMPLE_RATE = 48000;  // Hz, everywhere

// White noise in [-1, 1), xorshift: the same seed gives the same noise.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// sin(2*pi*phase) for a phase in [0, 1): a parabola with one correction
// step, within 0.1 % of the sine, far cheaper than std::sin.
inline float sine_of_phase(float phase) {
    const float x = phase < 0.5f ? phase : phase - 1.0f;  // [-0.5, 0.5)
    const float y = 8.0f * x - 16.0f * x * std::abs(x);
    return 0.225f * (y * std::abs(y) - y) + y;
}

// A phase that turns at a given frequency. Its tone is a sum of a few
// harmonics, never a bare sine or square: `bright` from 0 (nearly pure) to
// 1 (a soft sawtooth).
struct Oscillator {
    float phase = 0;
    void advance(float hz) {
        phase += hz * (1.0f / SAMPLE_RATE);
        phase -= std::floor(phase);
    }
    float sine() const { return sine_of_phase(phase); }
    float tone(float bright) const {
        const float s = sine_of_phase(phase);
        float p2 = 2 * phase;
        p2 -= std::floor(p2);
        float p3 = 3 * phase;
        p3 -= std::floor(p3);
        return s + bright * (0.5f * sine_of_phase(p2) + 0.28f * sine_of_phase(p3));
    }
};

// One-pole low-pass: follows its input with a time constant; also the
// smoother of every parameter, so nothing jumps and nothing clicks.
struct OnePole {
    float y = 0;
    float a = 1;  // share of the step taken per sample
    void set_cutoff(float hz) { a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * hz / SAMPLE_RATE); }
    void set_time(float seconds, int samples_per_step = 1) {
        a = 1.0f - std::exp(-static_cast<float>(samples_per_step) / (seconds * SAMPLE_RATE));
    }
    float low(float x) { return y += a * (x - y); }
    float high(float x) { return x - low(x); }
};

// A resonant band-pass (state-variable filter): noise through it becomes a
// pitched hiss, a squeal or a ring.
struct Resonator {
    float low = 0;
    float band = 0;
    float f = 0.1f;
    float damping = 0.5f;  // 1/Q
    void tune(float hz, float q) {
        f = 2.0f * std::sin(std::numbers::pi_v<float> * hz / SAMPLE_RATE);
        damping = 1.0f / q;
    }
    float pass(float x) {
        low += f * band;
        const float high = x - low - damping * band;
        band += f * high;
        return band;
    }
};

// A level that moves toward its target, faster up than down: attacks and
// releases without clicks.
struct Envelope {
    float value = 0;
    float target = 0;
    float up = 1;  // share per step
    float down = 1;
    void set_times(float attack_s, float release_s, int samples_per_step) {
        OnePole p;
        p.set_time(attack_s, samples_per_step);
        up = p.a;
        p.set_time(release_s, samples_per_step);
        down = p.a;
    }
    float step() {
        value += (target > value ? up : down) * (target - value);
        if (std::abs(value - target) < 1e-6f) value = target;
        return value;
    }
    bool silent() const { return value == 0 && target == 0; }
};

// A struck sound that dies away: starts at a level, falls by a factor per sample.
struct Decay {
    float value = 0;
    float factor = 0.999f;
    void strike(float level, float seconds) {
        value = level;
        factor = std::exp(-1.0f / (seconds * SAMPLE_RATE));
    }
    float next() {
        const float v = value;
        value *= factor;
        if (value < 1e-5f) value = 0;
        return v;
    }
};

// The stereo mix of one sample; pan from -1 (left) to 1 (right).
struct StereoMix {
    float left = 0;
    float right = 0;
    void add(float x, float pan = 0) {
        left += x * (1.0f - 0.5f * pan);
        right += x * (1.0f + 0.5f * pan);
    }
    // Separate signals for the two sides: a wide sound from two noises.
    void add_sides(float l, float r) {
        left += l;
        right += r;
    }
};

// Two independent signals spread across the image: each side is mostly its
// own signal with `bleed` of the other's. Their left/right correlation is
// 2 bleed / (1 + bleed^2) when both are alike in level.
inline void add_wide(StereoMix& mix, float own_left, float own_right, float bleed) {
    mix.add_sides(own_left + bleed * own_right, own_right + bleed * own_left);
}

// A slow, natural unsteadiness: low-passed noise, about -1 to 1, wandering
// over seconds. Its own seed gives each voice its own wander.
struct Wander {
    Noise noise;
    OnePole slow_a;
    OnePole slow_b;
    float scale = 1;
    // Set for a wander with this corner (Hz), stepped `samples_per_step`
    // apart, from its own seed.
    void set(float corner_hz, int samples_per_step, std::uint32_t seed) {
        noise.state = seed;
        slow_a.set_cutoff(corner_hz * static_cast<float>(samples_per_step));
        slow_b.set_cutoff(corner_hz * static_cast<float>(samples_per_step));
        // Two poles leave about sqrt(a / 4) of white noise's deviation (1/sqrt(3)).
        scale = 1.0f / std::sqrt(slow_a.a / 4.0f / 3.0f);
    }
    float next() { return std::clamp(scale * slow_b.low(slow_a.low(noise.next())), -1.5f, 1.5f) / 1.5f; }
};

// The output never passes this (-1 dBFS): loud peaks are rounded off, not cut.
inline constexpr float PEAK_LIMIT = 0.8912509f;

inline float soft_limit(float x) {
    // Linear up to the knee, then a smooth bend toward the limit.
    constexpr float knee = 0.6f;
    const float a = std::abs(x);
    if (a <= knee) return x;
    const float over = (a - knee) / (PEAK_LIMIT - knee);
    const float bent = knee + (PEAK_LIMIT - knee) * over / (1.0f + over);
    return x < 0 ? -bent : bent;
}
