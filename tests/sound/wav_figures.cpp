/*
 * Turns a replayed flight into figures about its sound. replay_with_wav runs the replay program
 * and ties each CSV row to its samples in the WAV; runs and longest_run then pick stretches where
 * a condition on the rows holds. spectra_of averages such a stretch into left, right and cross
 * spectra, from which the tone, correlation, band and loudness figures are computed. fast_swing_db
 * goes back to the samples instead, because averaging over the stretch would hide changes in time.
 */
#include "wav_figures.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "sound_fixture.h"

namespace {

constexpr double RATE = 48000;
constexpr int WELCH = 8192;

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    // getline yields nothing after a final comma, so the empty last cell is added here to keep the
    // cells in step with the header.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// The periodic form, dividing by n rather than n - 1, which suits overlapped transforms.
std::vector<double> hann(int n) {
    std::vector<double> w(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
    return w;
}

// The A-weighting of a frequency, as a power ratio, 1 at 1 kHz.
double a_weight(double f) {
    auto ra = [](double x) {
        const double x2 = x * x;
        return 148693636.0 * x2 * x2 /
               ((x2 + 424.36) * std::sqrt((x2 + 11599.29) * (x2 + 544496.41)) * (x2 + 148693636.0));
    };
    // ra is an amplitude ratio; dividing by its value at 1 kHz sets the reference, and squaring
    // makes it a factor for power.
    const double r = ra(f) / ra(1000);
    return r * r;
}

// Takes a copy because nth_element reorders it. The list must not be empty; with an even count the
// upper of the two middle values is returned.
double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

ReplayedFlight replay_with_wav(const std::string& replay, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = "flightsim-figures-" + std::filesystem::path(script).stem().string();
    const std::string wav = (dir / (stem + ".wav")).string();
    const std::string csv = (dir / (stem + ".csv")).string();
    const std::string command = "\"" + replay + "\" --wav \"" + wav + "\" \"" + script + "\" > \"" + csv + "\"";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    ReplayedFlight flight;
    flight.stereo = read_wav(wav);
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    // Cells are found by column name, so the order of the CSV's columns does not matter; a missing
    // column makes at() throw.
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
    long sample = 0;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        auto number = [&](const char* name) { return std::stod(cells.at(column.at(name))); };
        ReplayRow row;
        row.first_sample = sample;
        // Rounding to whole milliseconds keeps errors of the decimal text from adding up over the
        // rows. A millisecond is 48 samples, so a dt of 0.016 advances 768.
        sample += std::lround(number("dt") * 1000) * 48;
        row.end_sample = sample;
        row.thrust_level = number("thrust_level");
        row.altitude = number("altitude");
        row.horizontal_speed = number("horizontal_speed");
        row.vertical_speed = number("vertical_speed");
        row.angle_of_attack = number("angle_of_attack");
        row.mass_fuel = number("mass_fuel");
        // The first row has nothing before it and so never counts as a change.
        row.thrust_changed = !flight.rows.empty() && row.thrust_level != flight.rows.back().thrust_level;
        row.gear_changed = !flight.rows.empty() && row.gear_down != flight.rows.back().gear_down;
        row.gear_down = cells.at(column.at("gear_down")) == "1";
        row.brakes = cells.at(column.at("brakes")) == "1";
        row.end = cells.at(column.at("end"));
        flight.rows.push_back(row);
    }
    std::filesystem::remove(wav);
    std::filesystem::remove(csv);
    return flight;
}

// Joins neighbouring rows where holds is true into stretches of samples, leaving out the first
// settle_s seconds of each so that the sound can settle after the change.
std::vector<Stretch> runs(const ReplayedFlight& flight, const std::function<bool(const ReplayRow&)>& holds,
                          double settle_s) {
    std::vector<Stretch> found;
    long run_start = -1;  // first sample of the run's first row
    const auto settle = static_cast<long>(settle_s * RATE);
    // One step past the last row, where ok is false, closes a run that lasts to the end of the
    // flight.
    for (std::size_t i = 0; i <= flight.rows.size(); ++i) {
        const bool ok = i < flight.rows.size() && holds(flight.rows[i]);
        if (ok && run_start < 0) run_start = flight.rows[i].first_sample;
        if (!ok && run_start >= 0) {
            const long first = run_start + settle;
            const long end = flight.rows[i - 1].end_sample;
            // A run no longer than the settling time is dropped: with 0.5 s, the first 24000
            // samples go and something must remain.
            if (end > first) found.push_back({first, end - first});
            run_start = -1;
        }
    }
    return found;
}

// Of equally long runs the earliest wins; if there is none, the default Stretch comes back.
Stretch longest_run(const ReplayedFlight& flight, const std::function<bool(const ReplayRow&)>& holds, double settle_s) {
    Stretch best;
    for (const Stretch& run : runs(flight, holds, settle_s))
        if (run.count > best.count) best = run;
    return best;
}

// Welch's method: Hann windows of 8192 samples, each starting half a window after the last, are
// transformed and their powers averaged. The result is not scaled for window or length, so it
// serves for ratios and for comparing spectra made here.
Spectra spectra_of(const ReplayedFlight& flight, Stretch stretch) {
    Spectra s;
    const std::size_t bins = WELCH / 2 + 1;
    s.left.assign(bins, 0);
    s.right.assign(bins, 0);
    s.cross.assign(bins, 0);
    s.bin_hz = RATE / WELCH;
    const std::vector<double> w = hann(WELCH);
    std::vector<double> in(WELCH);
    std::vector<fftw_complex> out(bins);
    // The plan is bound to these two buffers, so neither may be resized while it is in use.
    // FFTW_ESTIMATE plans without running trial transforms.
    fftw_plan plan = fftw_plan_dft_r2c_1d(WELCH, in.data(), out.data(), FFTW_ESTIMATE);
    std::vector<std::complex<double>> sides[2];
    int windows = 0;
    for (long at = stretch.first; at + WELCH <= stretch.first + stretch.count; at += WELCH / 2) {
        for (int c = 0; c < 2; ++c) {
            for (int i = 0; i < WELCH; ++i)
                in[static_cast<std::size_t>(i)] =
                    w[static_cast<std::size_t>(i)] * flight.stereo[static_cast<std::size_t>(2 * (at + i) + c)];
            fftw_execute(plan);
            sides[c].resize(bins);
            // Both channels share the output buffer, so the left side must be copied out before
            // the right is transformed.
            for (std::size_t b = 0; b < bins; ++b) sides[c][b] = {out[b][0], out[b][1]};
        }
        for (std::size_t b = 0; b < bins; ++b) {
            s.left[b] += std::norm(sides[0][b]);
            s.right[b] += std::norm(sides[1][b]);
            // Keeps the phase between the sides: parts common to both add up over the windows,
            // while unrelated parts tend to cancel.
            s.cross[b] += sides[0][b] * std::conj(sides[1][b]);
        }
        ++windows;
    }
    fftw_destroy_plan(plan);
    if (windows == 0) throw std::runtime_error("stretch too short for a spectrum");
    for (std::size_t b = 0; b < bins; ++b) {
        s.left[b] /= windows;
        s.right[b] /= windows;
        s.cross[b] /= windows;
    }
    return s;
}

// Picks the bin from 400 to 2600 Hz that stands out most against its surroundings, not the loudest
// one, so that a strong but broad noise does not win. The answer is a bin's frequency, in steps of
// about 5.9 Hz.
double fan_tone_hz(const Spectra& s) {
    double best = 0, best_hz = 0;
    for (auto b = static_cast<std::size_t>(400 / s.bin_hz); b <= static_cast<std::size_t>(2600 / s.bin_hz); ++b) {
        std::vector<double> around;
        // The 8 bins on either side are left out, so that the tone's own skirt does not raise the
        // level it is measured against.
        for (std::size_t k = b - 40; k <= b + 40; ++k)
            if (k + 8 < b || k > b + 8) around.push_back(s.both(k));
        const double prominence = s.both(b) / median(around);
        if (prominence > best) {
            best = prominence;
            best_hz = static_cast<double>(b) * s.bin_hz;
        }
    }
    return best_hz;
}

// Follows the tone's amplitude through the stretch, then measures how deeply that envelope swings
// at 1 to 15 Hz, as decibels between its crest and its trough.
double fast_swing_db(const ReplayedFlight& flight, Stretch stretch, int channel, double hz) {
    // The tone's amplitude every 10 ms, from Hann windows of 171 ms: narrow
    // enough to leave out most of the noise around the tone, and two tones
    // beating within a few hertz of `hz` keep their full depth in it.
    constexpr int WINDOW = 8192;
    constexpr int HOP = 480;
    const std::vector<double> w = hann(WINDOW);
    // The windowed turn at `hz`, the same for every window: only amplitudes count.
    std::vector<std::complex<double>> turn(WINDOW);
    for (int i = 0; i < WINDOW; ++i)
        turn[static_cast<std::size_t>(i)] =
            w[static_cast<std::size_t>(i)] * std::polar(1.0, -2 * std::numbers::pi * hz * i / RATE);
    std::vector<double> envelope;
    for (long at = stretch.first; at + WINDOW <= stretch.first + stretch.count; at += HOP) {
        std::complex<double> sum = 0;
        for (int i = 0; i < WINDOW; ++i)
            sum += turn[static_cast<std::size_t>(i)] *
                   static_cast<double>(flight.stereo[static_cast<std::size_t>(2 * (at + i) + channel)]);
        envelope.push_back(std::abs(sum));
    }
    const int n = static_cast<int>(envelope.size());
    // At 10 ms a step, 300 points are 3 s, or three turns of the slowest swing counted.
    if (n < 300) throw std::runtime_error("stretch too short for a swing");
    double mean = 0;
    for (double a : envelope) mean += a;
    mean /= n;
    // The envelope's own spectrum: the power of its swings from 1 to 15 Hz.
    const std::vector<double> ew = hann(n);
    std::vector<double> in(static_cast<std::size_t>(n));
    double w2 = 0;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Only the departure from the mean is transformed; otherwise the window would spread the
        // steady level into the lowest bins.
        in[k] = ew[k] * (envelope[k] - mean);
        w2 += ew[k] * ew[k];
    }
    std::vector<fftw_complex> out(static_cast<std::size_t>(n / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    const double envelope_rate = RATE / HOP;
    double power = 0;
    for (int k = 1; k <= n / 2; ++k) {
        const double f = k * envelope_rate / n;
        if (f >= 1 && f <= 15)
            power += out[static_cast<std::size_t>(k)][0] * out[static_cast<std::size_t>(k)][0] +
                     out[static_cast<std::size_t>(k)][1] * out[static_cast<std::size_t>(k)][1];
    }
    // A sine of amplitude c in the envelope puts n c^2 w2 / 4 in the bins above 0.
    const double m = std::sqrt(4 * power / (n * w2)) / mean;
    // m is the swing as a share of the mean: 0.5 gives 20 log10(1.5 / 0.5), about 9.5 dB. The
    // ratio has no finite value at m = 1, hence the ceiling of 60.
    return m >= 0.999 ? 60.0 : 20 * std::log10((1 + m) / (1 - m));
}

// The A-weighted share of the power that lies in hz and its multiples above the noise around them.
// hz must be at least about 40 bins, some 234 Hz, or the unsigned index below centre would wrap.
double tonal_share(const Spectra& s, double hz) {
    double total = 0;
    for (std::size_t b = 1; b < s.left.size(); ++b) total += a_weight(static_cast<double>(b) * s.bin_hz) * s.both(b);
    double tonal = 0;
    // Up to eight partials below 16 kHz; a tone of 2500 Hz has six, the last at 15000 Hz.
    for (int k = 1; k <= 8 && k * hz < 16000; ++k) {
        const auto centre = static_cast<std::size_t>(std::lround(k * hz / s.bin_hz));
        std::vector<double> around;
        for (std::size_t b = centre - 40; b <= centre + 40; ++b)
            if (b + 10 <= centre || b >= centre + 10) around.push_back(s.both(b));
        const double floor = median(around);
        double above = 0;
        // Sums nine bins because the window spreads a tone over several. Bins under the floor
        // count as zero instead of taking power away from the partial.
        for (std::size_t b = centre - 4; b <= centre + 4; ++b) above += std::max(0.0, s.both(b) - floor);
        tonal += a_weight(k * hz) * above;
    }
    return tonal / total;
}

double correlation(const Spectra& s) {
    std::vector<std::size_t> bins;
    for (std::size_t b = 1; b < s.left.size(); ++b) bins.push_back(b);
    return correlation(s, bins);
}

// Gives 1 when the sides are alike, -1 when one is the other inverted and near 0 when they are
// unrelated. Sums are taken before dividing, so loud bins weigh more than quiet ones.
double correlation(const Spectra& s, const std::vector<std::size_t>& bins) {
    double ll = 0, rr = 0, lr = 0;
    for (std::size_t b : bins) {
        ll += s.left[b];
        rr += s.right[b];
        lr += s.cross[b].real();
    }
    return lr / std::sqrt(ll * rr);
}

// Near 1 when a single band holds nearly all the power, and small when it is spread widely. The 30
// bands are centred from about 25 Hz to 20 kHz, and the total counts only what falls inside them.
double largest_third_octave_share(const Spectra& s) {
    double total = 0, largest = 0;
    for (int n = -16; n <= 13; ++n) {
        const double centre = 1000 * std::pow(2.0, n / 3.0);
        const double low = centre * std::pow(2.0, -1.0 / 6), high = centre * std::pow(2.0, 1.0 / 6);
        double band = 0;
        for (std::size_t b = 1; b < s.left.size(); ++b) {
            const double f = static_cast<double>(b) * s.bin_hz;
            // The upper edge is left out because the next band starts there.
            if (f >= low && f < high) band += s.both(b);
        }
        total += band;
        largest = std::max(largest, band);
    }
    return largest / total;
}

// Measured against no reference level, so only differences between spectra mean something:
// doubling the amplitude adds about 6 dB. Silence gives minus infinity.
double a_weighted_db(const Spectra& s) {
    double total = 0;
    for (std::size_t b = 1; b < s.left.size(); ++b) total += a_weight(static_cast<double>(b) * s.bin_hz) * s.both(b);
    return 10 * std::log10(total);
}
