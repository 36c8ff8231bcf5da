#pragma once

#include <string>
#include <vector>

// A flight script flown headless through the game's own frame with its
// sound rendered as flightsim-replay --wav renders it, kept in memory as
// floats, with each frame's place in the samples and what it was.
struct HeardFrame {
    long frame = 0;
    long first_sample = 0;  // stereo samples rendered after this frame's step
    long end_sample = 0;
    double altitude = 0;
    double angle_of_attack = 0;
    double thrust_level = 0;
    double horizontal_speed = 0;
    double contact_vertical_speed = 0;  // 0 when this step did not put the aircraft on the ground
    bool crashed = false;
};

struct FlightSound {
    std::vector<float> stereo;  // interleaved left, right
    std::vector<HeardFrame> frames;
    long samples() const { return static_cast<long>(stereo.size() / 2); }
    float mono(long i) const {
        const auto at = static_cast<std::size_t>(2 * i);
        return 0.5f * (stereo[at] + stereo[at + 1]);
    }
};

// Flies the script at this path (from the project's folder) or in this text.
FlightSound fly_with_sound(const std::string& script, bool from_text = false);

// The project's folder.
std::string source_path(const std::string& relative);

// Energy (mean square) of the mono signal (or of one channel, 0 left, 1
// right) in [first, first+count) between two frequencies, from a
// Hann-windowed discrete Fourier transform.
double band_energy(const FlightSound& sound, long first, long count, double low_hz, double high_hz, int channel = -1);

// Power of one frequency (Hann-windowed Goertzel) over [first, first+count).
double tone_power(const FlightSound& sound, long first, long count, double hz, int channel = -1);

// The 16-bit stereo samples of a WAV file that flightsim-replay wrote, as
// floats; the sample rate and channel count are checked.
std::vector<float> read_wav(const std::string& path);
