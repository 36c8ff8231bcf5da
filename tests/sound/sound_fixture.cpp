/*
 * Flies a script through the headless game, rendering the sound right after each step, and notes
 * which samples and flight values belong to that frame. The spectral measurements work on any span
 * of those samples: tone_power weighs one frequency, and band_energy adds it up over a grid of
 * them. A WAV from the replay tool can be read back into the same interleaved float layout for
 * comparison.
 */
#include "tests/sound/sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "app/asset_dir.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "app/startup.h"
#include "script/flight_script.h"
#include "sound/sound_track.h"

std::string source_path(const std::string& relative) { return std::string(FLIGHTSIM_SOURCE_DIR) + "/" + relative; }

FlightSound fly_with_sound(const std::string& script, bool from_text) {
    FlightScript parsed;
    if (from_text) {
        std::istringstream in(script);
        parsed = parse_script(in);
    } else {
        std::ifstream in(source_path(script));
        if (!in) throw std::runtime_error("no script " + script);
        parsed = parse_script(in);
    }
    enter_asset_dir();
    StartOptions start;
    start.draw = false;
    start.seed = parsed.seed;
    const auto game = start_headless(start);
    if (parsed.target) game->flight.objectives = make_objectives(*parsed.target);
    SoundTrack track;
    game->sound = &track.link;
    FlightSound sound;
    // The rendered samples collect in sound.stereo, so sound.samples() in the loop gives the
    // position reached so far.
    track.keep = &sound.stereo;
    const std::vector<WindowEvent> no_events;
    bool running = true;
    for (const FrameRun& run : parsed.runs) {
        // The frame that ends the game is still recorded, since running is tested only before the
        // next one; it then skips the remaining runs too.
        for (std::int64_t n = 0; n < run.frames && running; ++n) {
            running = run_frame(*game, run.dt_ms, run.keys, no_events) == FrameResult::running;
            track_frame(track, run.dt_ms);
            HeardFrame heard;
            heard.frame = game->flight.frame;
            heard.end_sample = sound.samples();
            // track.samples holds this frame's interleaved stereo, so half its size is the frame's
            // length: 1536 floats put first_sample 768 before end_sample.
            heard.first_sample = heard.end_sample - static_cast<long>(track.samples.size() / 2);
            const Plane& p = *game->flight.plane;
            heard.altitude = p.altitude;
            heard.angle_of_attack = p.angle_of_attack;
            heard.thrust_level = p.thrust_level;
            heard.horizontal_speed = p.horizontal_speed;
            heard.contact_vertical_speed = p.last_step.contact_vertical_speed.value_or(0);
            heard.crashed = p.crashed;
            sound.frames.push_back(heard);
        }
    }
    finish_track(track, game->flight.end != GameEnd::none);
    return sound;
}

namespace {

double hann(long i, long count) {
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count - 1));
}

}  // namespace

// Runs the Goertzel recurrence over the windowed signal, so hz need not fall on a transform bin.
// Dividing by count squared makes windows of different lengths comparable: a steady sine of
// amplitude 1 gives about 1/16. The count must be at least 2, as hann divides by count - 1.
double tone_power(const FlightSound& sound, long first, long count, double hz, int channel) {
    const double w = 2 * std::numbers::pi * hz / 48000.0;
    const double c = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (long i = 0; i < count; ++i) {
        const double x =
            channel < 0 ? sound.mono(first + i) : sound.stereo[static_cast<std::size_t>(2 * (first + i) + channel)];
        const double s = hann(i, count) * x + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return power / (static_cast<double>(count) * static_cast<double>(count));
}

double band_energy(const FlightSound& sound, long first, long count, double low_hz, double high_hz, int channel) {
    const double bin_hz = 48000.0 / static_cast<double>(count);
    double energy = 0;
    // Starts on the first bin at or above low_hz: 12000 samples give 4 Hz bins, so 601 Hz starts
    // at 604.
    for (double hz = std::ceil(low_hz / bin_hz) * bin_hz; hz <= high_hz; hz += bin_hz)
        energy += tone_power(sound, first, count, hz, channel);
    return energy;
}

std::vector<float> read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file: " + path);
    auto u16 = [&](std::size_t at) {
        // Going through unsigned char keeps bytes above 127 from extending their sign into the
        // high bits.
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (u16(20) != 1 || u16(22) != 2 || u32(24) != 48000 || u16(34) != 16)
        throw std::runtime_error("not 16-bit stereo PCM at 48 kHz: " + path);
    const std::size_t data = u32(40);
    if (std::memcmp(bytes.data() + 36, "data", 4) != 0 || 44 + data != bytes.size())
        throw std::runtime_error("data chunk does not fill the file: " + path);
    std::vector<float> samples(data / 2);
    // The cast to 16 bits restores the sign, so 65535 becomes -1. Multiplying by the same 32767
    // and rounding gives the stored integer back.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(44 + 2 * i))) / 32767.0f;
    return samples;
}
