// The sound as a listener judges it over a long flight, measured on what
// flightsim-replay --wav writes: engines that do not warble, a whine under
// the roar, a wide image with the warnings in the middle, brakes with no
// single shriek. FLIGHTSIM_MEASURED_REPLAY names another replay tool to
// measure (an older build, to compare); the targets are the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "sound_fixture.h"
#include "wav_figures.h"

namespace {

std::string replay_tool() {
    const char* other = std::getenv("FLIGHTSIM_MEASURED_REPLAY");
    return other ? other : FLIGHTSIM_REPLAY;
}

const ReplayedFlight& replayed(const std::string& script) {
    static std::map<std::string, ReplayedFlight> flights;
    auto found = flights.find(script);
    if (found == flights.end())
        found = flights.emplace(script, replay_with_wav(replay_tool(), source_path(script))).first;
    return found->second;
}

constexpr double MAX_FAST_SWING_DB = 3;
constexpr double MAX_TONAL_SHARE = 1.0 / 3;
constexpr double MAX_WIDE_CORRELATION = 0.5;
constexpr double MAX_BAND_SHARE = 0.5;
// Each phase is measured once its sound has settled: the spool takes seconds.
constexpr double SETTLE_S = 4;
// The gear travels this long after W, then locks with a clunk (s).
constexpr double GEAR_TRAVEL_S = 4;

bool on_ground(const ReplayRow& r) { return r.altitude == 0; }
bool idle(const ReplayRow& r) { return r.thrust_level == 0 || std::abs(r.thrust_level) < 1e-9; }

struct Phase {
    const char* name;
    bool (*holds)(const ReplayRow&);
};

const Phase PHASES[] = {
    {"idle", [](const ReplayRow& r) { return on_ground(r) && idle(r) && std::abs(r.horizontal_speed) < 0.5; }},
    {"full-thrust roll", [](const ReplayRow& r) { return on_ground(r) && r.thrust_level >= 1; }},
    {"climb", [](const ReplayRow& r) { return r.altitude > 5 && r.thrust_level >= 1; }},
    {"cruise", [](const ReplayRow& r) { return r.altitude > 100 && r.thrust_level > 0.1 && r.thrust_level < 0.9; }},
    // The approach where no sink-rate beep sounds, above 100 m and sinking
    // slower than 25 m/s: a full flare from such a dive needs less than 70 m
    // (the mission's 37 m/s dive needs about 200). A warning is no engine.
    {"approach",
     [](const ReplayRow& r) { return r.altitude > 100 && idle(r) && r.gear_down && r.vertical_speed > -25; }},
    {"braking", [](const ReplayRow& r) { return on_ground(r) && r.brakes && r.horizontal_speed > 2; }},
};

struct PhaseFigures {
    Stretch stretch;
    double fan_hz = 0;
    double swing_db[2] = {0, 0};
    double tonal = 0;
    double correlation = 0;
    double band_share = 0;
    double level_db = 0;  // A-weighted power, dB
};

PhaseFigures measure(const ReplayedFlight& flight, const Phase& phase, double settle_s) {
    PhaseFigures f;
    f.stretch = longest_run(flight, phase.holds, settle_s);
    if (f.stretch.count < 3 * 48000) {
        f.stretch.count = 0;
        return f;
    }
    const Spectra s = spectra_of(flight, f.stretch);
    f.fan_hz = fan_tone_hz(s);
    for (int c = 0; c < 2; ++c) f.swing_db[c] = fast_swing_db(flight, f.stretch, c, f.fan_hz);
    f.tonal = tonal_share(s, f.fan_hz);
    f.correlation = correlation(s);
    f.band_share = largest_third_octave_share(s);
    f.level_db = a_weighted_db(s);
    std::cout << phase.name << ": " << static_cast<double>(f.stretch.count) / 48000 << " s, fan " << f.fan_hz
              << " Hz, fast swing " << f.swing_db[0] << " / " << f.swing_db[1] << " dB, tonal share " << f.tonal
              << ", L/R correlation " << f.correlation << ", largest third-octave " << f.band_share << ", level "
              << f.level_db << " dB(A)\n";
    return f;
}

}  // namespace

// A script that holds each phase of a flight for a while.
TEST(SoundFigures, EachPhaseOfAFlightMeetsItsTargets) {
    const ReplayedFlight& flight = replayed("tests/sound/flights/phases.flight");
    PhaseFigures figures[std::size(PHASES)];
    for (std::size_t p = 0; p < std::size(PHASES); ++p) {
        const Phase& phase = PHASES[p];
        // The braking is measured from a second after the touchdown's thump,
        // the climb from the lift-off (the thrust has long been full), the
        // approach after the gear's clunk.
        const double settle = p + 1 == std::size(PHASES) ? 1.0 : p == 2 ? 0.0 : p == 4 ? GEAR_TRAVEL_S + 1 : SETTLE_S;
        PhaseFigures& f = figures[p] = measure(flight, phase, settle);
        ASSERT_GE(f.stretch.count, (p == 4 ? 6 : 12) * 48000) << phase.name << ": the script holds each phase";
        for (int c = 0; c < 2; ++c) EXPECT_LT(f.swing_db[c], MAX_FAST_SWING_DB) << phase.name << " channel " << c;
        EXPECT_LT(f.correlation, MAX_WIDE_CORRELATION) << phase.name;
        EXPECT_GT(f.correlation, 0) << phase.name << ": one image, not two unrelated sides";
    }
    const PhaseFigures &idle_f = figures[0], &roll = figures[1], &cruise = figures[3], &approach = figures[4],
                       &braking = figures[5];
    for (const PhaseFigures* f : {&cruise, &approach}) {
        EXPECT_LE(f->tonal, MAX_TONAL_SHARE);
        EXPECT_GE(f->tonal, 0.03) << "the whine is still heard";
    }
    // The whine rises with the thrust: idle, part thrust, full thrust.
    EXPECT_LT(idle_f.fan_hz * 1.2, cruise.fan_hz);
    EXPECT_LT(cruise.fan_hz * 1.2, roll.fan_hz);
    // The full-thrust roar: the roll well louder than the cruise and the idle.
    EXPECT_GT(roll.level_db, cruise.level_db + 3);
    EXPECT_GT(roll.level_db, idle_f.level_db + 10);
    EXPECT_LE(braking.band_share, MAX_BAND_SHARE);
    // The roll-out is no longer the loudest part: no louder than the take-off roll.
    EXPECT_LT(braking.level_db, roll.level_db);
}

// The examples: wherever the thrust holds steady for a while, the engines do
// not warble; high in the air the image is wide; the brakes have no single
// shriek; part thrust and idle in the air are led by the roar.
TEST(SoundFigures, TheExamplesMeetTheTargets) {
    for (const char* name : {"mission", "first-flight", "hard-landing", "tail-strike", "overspeed",
                             "challenge-approach", "challenge-circuit", "challenge-glide", "challenge-short-final"}) {
        SCOPED_TRACE(name);
        std::cout << name << ":\n";
        const ReplayedFlight& flight = replayed(std::string("examples/") + name + ".flight");
        // Where the engines run and no warning sounds: the stall horn, the
        // sink-rate beep below 100 m.
        const auto steady = [](const ReplayRow& r) {
            return r.mass_fuel > 0 && !r.thrust_changed && (r.altitude == 0 || r.altitude > 100) &&
                   r.angle_of_attack < 12;
        };
        for (const Stretch& stretch : runs(flight, steady, SETTLE_S)) {
            if (stretch.count < 8 * 48000) continue;
            const Spectra s = spectra_of(flight, stretch);
            const double hz = fan_tone_hz(s);
            for (int c = 0; c < 2; ++c) {
                const double swing = fast_swing_db(flight, stretch, c, hz);
                std::cout << "  steady thrust from " << static_cast<double>(stretch.first) / 48000 << " s for "
                          << static_cast<double>(stretch.count) / 48000 << " s: fan " << hz << " Hz, channel " << c
                          << " fast swing " << swing << " dB\n";
                EXPECT_LT(swing, MAX_FAST_SWING_DB) << "at " << static_cast<double>(stretch.first) / 48000 << " s";
            }
        }
        // High up: no sink-rate beep, no ground; the stall horn left out too,
        // and the gear's motor and clunk (in the middle, as the warnings).
        const auto high = [](const ReplayRow& r) {
            return r.altitude > 100 && r.angle_of_attack < 12 && !r.gear_changed;
        };
        for (const Phase& phase : {Phase{"high in the air", high}, PHASES[3], PHASES[4], PHASES[5]}) {
            const double settle = phase.name == PHASES[5].name ? 1.0
                                  : phase.holds == high        ? GEAR_TRAVEL_S + 1
                                                               : SETTLE_S;
            const PhaseFigures f = measure(flight, phase, settle);
            if (f.stretch.count == 0) continue;
            SCOPED_TRACE(phase.name);
            EXPECT_LT(f.correlation, MAX_WIDE_CORRELATION);
            if (phase.name == PHASES[5].name) {
                EXPECT_LE(f.band_share, MAX_BAND_SHARE);
            } else if (phase.name != std::string("high in the air")) {
                EXPECT_LE(f.tonal, MAX_TONAL_SHARE);
            }
        }
    }
}

// The stall horn sits in the middle: the bins it brings are the same on both sides.
TEST(SoundFigures, TheWarningsAreCentred) {
    const ReplayedFlight& flight = replayed("tests/sound/flights/stall.flight");
    const Stretch horn = longest_run(
        flight, [](const ReplayRow& r) { return r.angle_of_attack >= 13.1; }, 0.05);
    const Stretch before = longest_run(
        flight, [](const ReplayRow& r) { return r.altitude > 30 && r.angle_of_attack < 8; }, 1);
    ASSERT_GE(horn.count, 8192 * 2);
    ASSERT_GE(before.count, 8192 * 2);
    const Spectra with = spectra_of(flight, horn), without = spectra_of(flight, before);
    std::vector<std::size_t> horn_bins;
    for (std::size_t b = 1; b < with.left.size(); ++b)
        if (with.both(b) > 100 * without.both(b)) horn_bins.push_back(b);
    ASSERT_GE(horn_bins.size(), 4u);
    const double c = correlation(with, horn_bins);
    std::cout << "stall horn: " << horn_bins.size() << " bins, L/R correlation " << c << "\n";
    EXPECT_GT(c, 0.95);
}
