// Flights heard offline through the game's own frame: what the player hears
// follows the engines, the touchdown and the warnings, frame by frame.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "flight/plane.h"
#include "aids/assist.h"
#include "sound/sound_link.h"
#include "sound/wav_file.h"
#include "tests/sound/sound_fixture.h"

namespace {

constexpr long RATE = 48000;

// Each flight is flown once for all the tests that hear it.
const FlightSound& heard(const std::string& script) {
    static std::map<std::string, FlightSound> flights;
    auto it = flights.find(script);
    if (it == flights.end()) it = flights.emplace(script, fly_with_sound(script)).first;
    return it->second;
}

const HeardFrame& touchdown_of(const FlightSound& sound) {
    for (std::size_t i = 1; i < sound.frames.size(); ++i)
        if (sound.frames[i - 1].altitude > 0 && sound.frames[i].altitude == 0) return sound.frames[i];
    throw std::runtime_error("no touchdown");
}

double rms(const FlightSound& sound, long first, long count) {
    double sum = 0;
    for (long i = first; i < first + count; ++i) sum += static_cast<double>(sound.mono(i)) * sound.mono(i);
    return std::sqrt(sum / static_cast<double>(count));
}

struct Transient {
    long onset;       // sample
    double strength;  // added loudness over what came before
};

// The first 5 ms window near the touchdown frame that is twice as loud as
// the 300 ms before that frame.
Transient transient_near(const FlightSound& sound, const HeardFrame& touchdown) {
    constexpr long WINDOW = RATE / 200;
    const long frame_length = touchdown.end_sample - touchdown.first_sample;
    const double before = rms(sound, touchdown.first_sample - 3 * RATE / 10, 3 * RATE / 10);
    const long from = touchdown.first_sample - 2 * frame_length;
    for (long at = from; at + WINDOW < sound.samples(); at += WINDOW / 4) {
        if (rms(sound, at, WINDOW) < 2 * before) continue;
        double loudest = 0;
        for (long w = at; w < at + RATE / 10; w += WINDOW / 4) loudest = std::max(loudest, rms(sound, w, WINDOW));
        return {at, loudest - before};
    }
    return {-1, 0};
}

}  // namespace

TEST(FlightSound, TheWhineRisesWithTheThrustAcrossATakeOff) {
    const FlightSound& sound = heard("tests/sound/flights/take-off.flight");
    // Thrust from idle to full in the first 167 frames; the engines lag it.
    // A quarter second, short against the sweep of the tone; the left side,
    // where the left engine is heard and the two do not cancel.
    constexpr long WINDOW = RATE / 4;
    constexpr int LEFT = 0;
    double last_energy = 0;
    double first_energy = 0;
    double first_pitch = 0;
    double last_pitch = 0;
    for (double t = 0.1; t <= 6.0; t += 1) {
        const long at = static_cast<long>(t * RATE);
        const double energy = band_energy(sound, at, WINDOW, 600, 2100, LEFT);
        // The strongest line in the whine's band is the fan's tone.
        double pitch = 0;
        double strongest = 0;
        for (double hz = 500; hz <= 2200; hz += 2) {
            const double p = tone_power(sound, at, WINDOW, hz, LEFT);
            if (p > strongest) strongest = p, pitch = hz;
        }
        if (first_energy == 0) first_energy = energy, first_pitch = pitch;
        EXPECT_GE(energy, 0.7 * last_energy) << "at " << t << " s";
        EXPECT_GE(pitch, last_pitch - 20) << "at " << t << " s";
        last_energy = energy;
        last_pitch = pitch;
    }
    EXPECT_GT(last_energy, 10 * first_energy);
    EXPECT_LT(first_pitch, 800);
    EXPECT_GT(last_pitch, 1800);
}

TEST(FlightSound, ATouchdownSoundsWithinOneFrameAndHarderIsStronger) {
    const FlightSound& soft = heard("examples/first-flight.flight");
    const FlightSound& firm = heard("examples/mission.flight");
    const HeardFrame& soft_touchdown = touchdown_of(soft);
    const HeardFrame& firm_touchdown = touchdown_of(firm);
    ASSERT_GT(-firm_touchdown.contact_vertical_speed, -soft_touchdown.contact_vertical_speed + 0.3);
    for (const auto* flight : {&soft, &firm}) {
        const HeardFrame& touchdown = touchdown_of(*flight);
        const long frame_length = touchdown.end_sample - touchdown.first_sample;
        const Transient t = transient_near(*flight, touchdown);
        EXPECT_GE(t.onset, touchdown.first_sample - frame_length) << "frame " << touchdown.frame;
        EXPECT_LE(t.onset, touchdown.end_sample + frame_length) << "frame " << touchdown.frame;
    }
    EXPECT_GT(transient_near(firm, firm_touchdown).strength, 1.2 * transient_near(soft, soft_touchdown).strength);
}

namespace {

// The stall horn's partials, in a frame's samples after its first 2 ms (the
// horn's own attack).
constexpr double HORN_PARTIALS_HZ[] = {440, 660, 880, 1320};

double horn_power(const FlightSound& sound, long first, long count) {
    double power = 0;
    for (double hz : HORN_PARTIALS_HZ) power += tone_power(sound, first, count, hz);
    return power;
}

// A quarter of what the horn alone gives in a frame's worth of samples.
double horn_threshold() {
    SoundLink link;
    Synth synth;
    SoundFrame stall;
    stall.stall = true;
    link.queue.push(stall);
    FlightSound alone;
    alone.stereo.resize(2 * RATE);
    fill(link, synth, alone.stereo.data(), static_cast<int>(RATE));
    double sum = 0;
    int windows = 0;
    for (long at = RATE / 10; at + 800 < RATE; at += 800, ++windows) sum += horn_power(alone, at, 800 - RATE / 500);
    return sum / windows / 4;
}

bool horn_sounds(const FlightSound& sound, const HeardFrame& frame) {
    static const double threshold = horn_threshold();
    const long first = frame.first_sample + RATE / 500;
    return horn_power(sound, first, frame.end_sample - first) > threshold;
}

}  // namespace

TEST(FlightSound, TheStallWarningSoundsExactlyInTheFramesNearTheStall) {
    const FlightSound& sound = heard("tests/sound/flights/stall.flight");
    long warned = 0;
    for (const HeardFrame& frame : sound.frames) {
        const bool near_stall = std::abs(frame.angle_of_attack) >= STALL_ANGLE - NEAR_STALL_DEGREES;
        warned += near_stall;
        EXPECT_EQ(horn_sounds(sound, frame), near_stall)
            << "frame " << frame.frame << ", angle of attack " << frame.angle_of_attack;
    }
    EXPECT_GT(warned, 100);
}

TEST(FlightSound, NoStallWarningInACruise) {
    const FlightSound& sound = heard("examples/first-flight.flight");
    long cruise = 0;
    for (const HeardFrame& frame : sound.frames) {
        if (frame.altitude < 500) continue;
        ++cruise;
        EXPECT_FALSE(horn_sounds(sound, frame)) << "frame " << frame.frame;
    }
    EXPECT_GT(cruise, 5000);
}

TEST(FlightSound, NoNaNAndNoPeakAboveMinusOneDecibelInAnyExampleFlight) {
    const double limit = std::pow(10.0, -1.0 / 20);
    std::vector<std::string> flights{"tests/sound/flights/stall.flight"};
    for (const auto& entry : std::filesystem::directory_iterator(source_path("examples")))
        if (entry.path().extension() == ".flight") flights.push_back("examples/" + entry.path().filename().string());
    ASSERT_GE(flights.size(), 7u);
    for (const std::string& flight : flights) {
        const FlightSound& sound = heard(flight);
        double peak = 0;
        long nans = 0;
        for (float s : sound.stereo) {
            if (std::isnan(s)) ++nans;
            peak = std::max(peak, static_cast<double>(std::abs(s)));
        }
        EXPECT_EQ(nans, 0) << flight;
        EXPECT_LE(peak, limit) << flight;
        EXPECT_GT(peak, 0.05) << flight;
    }
}

// The replay tool writes the very samples the game's synthesis makes.
TEST(FlightSound, TheReplayToolsWavHoldsTheSameSamples) {
    const std::string wav = (std::filesystem::temp_directory_path() / "flightsim-sound-test-mission.wav").string();
    const std::string command = std::string("\"") + FLIGHTSIM_REPLAY + "\" --wav \"" + wav + "\" \"" +
                                source_path("examples/mission.flight") + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<float> written = read_wav(wav);
    std::filesystem::remove(wav);
    const FlightSound& sound = heard("examples/mission.flight");
    ASSERT_EQ(written.size(), sound.stereo.size());
    long different = 0;
    for (std::size_t i = 0; i < written.size(); ++i)
        different += pcm16(sound.stereo[i]) != static_cast<std::int16_t>(std::lround(written[i] * 32767.0f));
    EXPECT_EQ(different, 0);
}
