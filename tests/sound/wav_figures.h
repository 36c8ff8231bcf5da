#pragma once

// Figures of a flight's sound as a listener would judge it, computed from
// the WAV file flightsim-replay --wav writes and its CSV rows: the fan tone's
// fast level swing, the tonal share of the A-weighted power, the left/right
// correlation and the largest third-octave band's share.

#include <complex>
#include <functional>
#include <string>
#include <vector>

// One CSV row of the replay tool, the columns the figures need, with the
// place of the frame's sound in the WAV's samples.
struct ReplayRow {
    long first_sample = 0;
    long end_sample = 0;
    double thrust_level = 0;
    double altitude = 0;
    double horizontal_speed = 0;
    double vertical_speed = 0;
    double angle_of_attack = 0;
    double mass_fuel = 0;
    bool thrust_changed = false;  // from the frame before
    bool gear_changed = false;
    bool gear_down = false;
    bool brakes = false;
    std::string end;
};

struct ReplayedFlight {
    std::vector<float> stereo;  // interleaved left, right, from the WAV
    std::vector<ReplayRow> rows;
    long samples() const { return static_cast<long>(stereo.size() / 2); }
};

// Runs `replay` --wav on the script and reads back the file and the rows.
ReplayedFlight replay_with_wav(const std::string& replay, const std::string& script);

// A stretch of samples [first, first + count).
struct Stretch {
    long first = 0;
    long count = 0;
};

// The runs of frames for which `holds` has been true for at least
// `settle_s` seconds (each run starts after that), and the longest of them
// (count 0 when none).
std::vector<Stretch> runs(const ReplayedFlight& flight, const std::function<bool(const ReplayRow&)>& holds,
                          double settle_s);
Stretch longest_run(const ReplayedFlight& flight, const std::function<bool(const ReplayRow&)>& holds, double settle_s);

// Averaged (Welch, Hann, 8192-point) spectra of the two channels and their
// cross-spectrum, in bins of 48000/8192 Hz.
struct Spectra {
    std::vector<double> left, right;
    std::vector<std::complex<double>> cross;
    double bin_hz = 0;
    double both(std::size_t bin) const { return left[bin] + right[bin]; }
};
Spectra spectra_of(const ReplayedFlight& flight, Stretch stretch);

// The fan tone: the most prominent peak between 400 and 2600 Hz (Hz).
double fan_tone_hz(const Spectra& spectra);

// How far the level of the tone at `hz` swings at rates of 1 Hz and more,
// in one channel (0 left, 1 right): the peak-to-trough (dB) of the sine
// modulation of the same power. Slower swings are left out.
double fast_swing_db(const ReplayedFlight& flight, Stretch stretch, int channel, double hz);

// Share of the A-weighted power in the tone at `hz` and its harmonics, above
// the noise around them.
double tonal_share(const Spectra& spectra, double hz);

// Left/right correlation of the whole sound, and of only the bins chosen.
double correlation(const Spectra& spectra);
double correlation(const Spectra& spectra, const std::vector<std::size_t>& bins);

// The A-weighted power of both channels, in dB.
double a_weighted_db(const Spectra& spectra);

// The largest third-octave band's share of the power (25 Hz to 20 kHz).
double largest_third_octave_share(const Spectra& spectra);
