/*
 * Synthesises the flight's sounds from noise, oscillators and filters. Each voice works at two
 * rates: control, run once per CONTROL_STEP samples, moves the envelopes and retunes filters, and
 * sample adds one sample to the mix from what control left behind. One-shots are struck between
 * those calls and then die away in sample, while control lowers the pitch of some. Silent parts
 * are skipped, which relies on envelopes and decays landing on exactly zero. A skipped filter or
 * oscillator keeps its state and resumes from there.
 */
#include "sound/voices.h"

#include <algorithm>
#include <cmath>

namespace {

// Spool lag of a turbofan (s): it takes seconds to spool up and a little
// longer to run down; a shut-down engine winds down to silence.
constexpr float SPOOL_UP_S = 1.6f;
constexpr float SPOOL_DOWN_S = 2.2f;
// Fan whine pitch (Hz) at spool 0 and its rise to full spool.
constexpr float FAN_HZ_BASE = 260;
constexpr float FAN_HZ_RANGE = 1700;
// The two engines' speeds apart (a share of the pitch) and how far each
// wanders on its own: together under 0.04 %, so their tones, at most
// 1960 Hz, stay within 0.8 Hz of each other and beat slower than once a second.
constexpr float ENGINE_SPLIT = 0.0002f;
constexpr float SPEED_WANDER = 0.0001f;
constexpr float SPEED_WANDER_HZ = 0.1f;
// Each engine's level wanders by up to this (dB), over several seconds.
constexpr float LEVEL_WANDER_DB = 1.0f;
constexpr float LEVEL_WANDER_HZ = 0.15f;
// Each engine sits on its own side: the far side hears this share of it.
constexpr float ENGINE_BLEED = 0.2f;
constexpr float WHINE_GAIN = 0.036f;
constexpr float RUSH_GAIN = 0.16f;
constexpr float RUSH_Q = 0.7f;
// The rush centred above the tone, so the tone stands clear of it.
constexpr float RUSH_ABOVE_FAN = 2.5f;
constexpr float ROAR_GAIN = 0.24f;
constexpr float DRONE_GAIN = 0.16f;
constexpr float REVERSE_ROAR_BOOST = 0.6f;

constexpr float AIRFLOW_GAIN = 0.30f;
// Airflow and the wheels' noise: each side hears this share of the other's.
constexpr float WIDE_BLEED = 0.2f;
constexpr float RUMBLE_GAIN = 0.40f;
// The brakes: tyre scrub, the pads' grind and a faint ring of the discs.
constexpr float BRAKES_GAIN = 0.05f;
constexpr float SCRUB_HZ = 650;
constexpr float GRIND_HZ = 1700;
constexpr float SING_HZ = 2350;
constexpr float CHIRP_GAIN = 0.45f;
constexpr float THUMP_GAIN = 0.50f;

constexpr float GEAR_MOTOR_GAIN = 0.045f;
constexpr float FLAP_MOTOR_GAIN = 0.030f;
constexpr float CLUNK_GAIN = 0.40f;

constexpr float STALL_GAIN = 0.35f;
constexpr float STALL_LOW_HZ = 440;
constexpr float STALL_HIGH_HZ = 660;
constexpr float CLACK_GAIN = 0.35f;
constexpr float CLACKS_PER_S = 12;
constexpr float SINK_GAIN = 0.07f;
constexpr float SINK_HZ = 980;
constexpr float SINK_BEEPS_PER_S = 3;

constexpr float BOOM_GAIN = 0.55f;
constexpr float BLAST_GAIN = 0.75f;
constexpr float DEBRIS_GAIN = 0.25f;
constexpr float CHIME_GAIN = 0.12f;
constexpr float CHIME_NOTE_HZ[Ends::CHIME_NOTES] = {523.25f, 659.26f, 783.99f, 1046.5f};
constexpr float CHIME_PARTIAL[Ends::PARTIALS] = {1.0f, 2.76f, 5.40f};
constexpr float CHIME_PARTIAL_LEVEL[Ends::PARTIALS] = {1.0f, 0.30f, 0.10f};
constexpr float CHIME_PARTIAL_DECAY_S[Ends::PARTIALS] = {1.1f, 0.40f, 0.15f};
constexpr float CHIME_NOTE_SPACING_S = 0.13f;

// Step share per control step of a one-pole with this time constant.
float per_step(float seconds) { return 1.0f - std::exp(-static_cast<float>(CONTROL_STEP) / (seconds * SAMPLE_RATE)); }

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

}  // namespace

// The envelope and the wanders advance in control, not in sample, so their rates are set for
// CONTROL_STEP. The seeds differ per engine; equal seeds would make both sides wander together.
Engines::Engines() {
    reverse.set_times(0.4f, 0.6f, CONTROL_STEP);
    for (int e = 0; e < 2; ++e) {
        speed_wander[e].set(SPEED_WANDER_HZ, CONTROL_STEP, e ? 0x3e2e1e0u : 0x0e1e2e3u);
        level_wander[e].set(LEVEL_WANDER_HZ, CONTROL_STEP, e ? 0x3f2f1f0u : 0x0f1f2f3u);
    }
}

void Engines::control(float target_spool, float reverse_share, bool shut_down) {
    if (!spool_set) {
        spool = target_spool;  // the engines are running when the flight begins
        spool_set = true;
    }
    // An exponential approach: from 0 toward 1, spool stands near 0.63 after 1.6 s. With shut_down
    // the run-down constant drops from 2.2 s to 0.5 s.
    spool += (target_spool > spool ? per_step(SPOOL_UP_S) : per_step(shut_down ? 0.5f : SPOOL_DOWN_S)) *
             (target_spool - spool);
    // The approach alone would linger just above zero; the snap lets sample stop work on a stopped
    // engine.
    if (spool < 1e-4f && target_spool == 0) spool = 0;
    reverse.target = reverse_share;
    reverse.step();
    // The clamp keeps the powers below within their range. In the whine, min() changes branch at n
    // = 0.25, where both sides give 0.5; at n = 1 the sum is 0.875 + 0.5 = 1.375 times WHINE_GAIN.
    const float n = clamp01(spool);
    // Heard at idle too, above the wind; held back at part thrust, under the
    // roar; at full thrust it sings out of it; winding down to nothing with the fan.
    whine_level = WHINE_GAIN * (std::min(2 * n, 0.375f + 0.5f * n) + 0.5f * n * n * n * n);
    rush_level = RUSH_GAIN * std::pow(n, 1.2f);
    roar_level = ROAR_GAIN * n * n * (1 + REVERSE_ROAR_BOOST * reverse.value);
    drone_level = DRONE_GAIN * n;
    // At full spool the cutoff is 2080 Hz, and 2380 Hz with full reverse.
    const float roar_hz = 180 + 1900 * std::pow(n, 1.5f) + 300 * reverse.value;
    for (int e = 0; e < 2; ++e) {
        const float apart = e ? 0.5f * ENGINE_SPLIT : -0.5f * ENGINE_SPLIT;
        // apart is -0.0001 for one engine and +0.0001 for the other, so at 1960 Hz the fixed split
        // alone is about 0.39 Hz.
        fan_hz[e] = (FAN_HZ_BASE + FAN_HZ_RANGE * n) * (1 + apart + SPEED_WANDER * speed_wander[e].next());
        level[e] = std::pow(10.0f, LEVEL_WANDER_DB * level_wander[e].next() / 20);
        rush[e].tune(RUSH_ABOVE_FAN * fan_hz[e], RUSH_Q);
        roar_a[e].set_cutoff(roar_hz);
        roar_b[e].set_cutoff(roar_hz);
        drone[e].set_cutoff(70 + 60 * n);
    }
}

// One noise value per engine feeds rush, roar and drone, and each filter takes its own band from
// it. The roar passes two poles, so it falls off more steeply above its cutoff than the drone with
// one.
void Engines::sample(StereoMix& mix) {
    if (spool == 0) return;
    float side[2];
    for (int e = 0; e < 2; ++e) {
        fan[e].advance(fan_hz[e]);
        const float n = noise[e].next();
        const float whine = fan[e].tone(0.5f);
        const float roar = roar_b[e].low(roar_a[e].low(n));
        const float drone_part = drone[e].low(n);
        side[e] = level[e] * (whine_level * whine + rush_level * rush[e].pass(n) + roar_level * 2.2f * roar +
                              drone_level * 4.0f * drone_part);
    }
    add_wide(mix, side[0], side[1], ENGINE_BLEED);
}

// The gust and low filters run once per sample, so they take plain cutoffs; level is stepped in
// control and needs CONTROL_STEP. Moving a filter between the two methods would change its speed.
Airflow::Airflow() {
    level.set_times(0.3f, 0.3f, CONTROL_STEP);
    gust.set_cutoff(0.4f);
    for (OnePole& side : low) side.set_cutoff(3000);
}

void Airflow::control(float airflow) {
    level.target = airflow;
    level.step();
    // The wind's centre climbs from 250 Hz to 1650 Hz. Only the pitch is clamped; the loudness
    // follows level.value as it is.
    for (Resonator& side : band) side.tune(250 + 1400 * clamp01(level.value), 0.8f);
}

void Airflow::sample(StereoMix& mix) {
    if (level.silent()) return;
    // Gusts: slowly wandering loudness, never below half.
    const float g = 0.75f + 6.0f * gust.low(gust_noise.next());
    const float gain = AIRFLOW_GAIN * level.value * std::clamp(g, 0.5f, 1.0f) * 1.2f;
    float wind[2];
    for (int s = 0; s < 2; ++s) wind[s] = gain * low[s].low(band[s].pass(noise[s].next()));
    add_wide(mix, wind[0], wind[1], WIDE_BLEED);
}

// Scrub, grind and hiss keep these tunings for good, while the rumble, ring and chirp filters are
// retuned as the wheels' state changes.
Wheels::Wheels() {
    rumble.set_times(0.08f, 0.25f, CONTROL_STEP);
    rough.set_times(0.05f, 0.3f, CONTROL_STEP);
    brakes.set_times(0.06f, 0.12f, CONTROL_STEP);
    bumps.set_cutoff(9);
    sing_wander.set(0.3f, CONTROL_STEP, 0x51a9u);
    for (int s = 0; s < 2; ++s) {
        scrub[s].tune(SCRUB_HZ, 0.8f);
        grind[s].tune(GRIND_HZ, 1.5f);
        hiss[s].set_cutoff(4000);
    }
}

void Wheels::control(float rumble_level, float roughness, float braking) {
    rumble.target = rumble_level;
    rumble.step();
    rough.target = roughness;
    rough.step();
    brakes.target = braking;
    brakes.step();
    // Full rumble on a runway gives 280 Hz; full roughness raises that to 680 Hz.
    const float cutoff = 60 + 220 * rumble.value + 400 * rough.value;
    for (int s = 0; s < 2; ++s) {
        rumble_a[s].set_cutoff(cutoff);
        rumble_b[s].set_cutoff(cutoff);
    }
    // Uses the same test as the brake part of sample, so the ring has been tuned before noise
    // passes through it. The wander shifts it by at most 1 %, 23.5 Hz.
    if (!brakes.silent()) {
        const float ring_hz = SING_HZ * (1 + 0.01f * sing_wander.next());
        for (Resonator& side : sing) side.tune(ring_hz, 12);
    }
    // The pitch drops 1.5 % per control step while the chirp sounds: from 1800 Hz it would meet
    // the 650 Hz floor on the 68th step.
    if (chirp.value > 0) {
        chirp_hz = std::max(650.0f, chirp_hz * 0.985f);
        chirp_band.tune(chirp_hz, 5);
    }
    if (thump.value > 0) thump_hz = std::max(36.0f, thump_hz * 0.99f);
}

// Expects a strength above 0 and treats more than 2 as 2. At strength 1 the chirp starts at level
// 0.45 and 1800 Hz, the thump at 72 Hz. A second touchdown restarts the levels rather than adding
// to them. Phase 0 makes the thump start from a zero crossing.
void Wheels::touch_down(float strength) {
    const float s = std::min(strength, 2.0f);
    // A harder touchdown is louder and brighter.
    chirp.strike(CHIRP_GAIN * std::min(s, 1.4f), 0.07f + 0.03f * s);
    chirp_hz = 1300 + 500 * s;
    chirp_band.tune(chirp_hz, 5);
    thump.strike(THUMP_GAIN * std::pow(s, 0.8f), 0.18f + 0.06f * s);
    thump_tone.phase = 0;
    thump_hz = 62 + 10 * s;
    thud.strike(0.5f * THUMP_GAIN * s, 0.10f);
    thud_low.set_cutoff(250 + 900 * s);
}

void Wheels::sample(StereoMix& mix) {
    const bool rolling = !rumble.silent() || !brakes.silent();
    if (!rolling && chirp.value == 0 && thump.value == 0 && thud.value == 0) return;
    // Drawn once and shared by every part below. The rumble and brakes use both values for width;
    // the chirp and thud take only the first and go to the centre with the thump.
    const float n[2] = {noise[0].next(), noise[1].next()};
    float side[2] = {0, 0};
    if (!rumble.silent()) {
        // Off a runway the ground throws the wheels about.
        const float bump = 1 + rough.value * 10.0f * std::abs(bumps.low(n[0]));
        // At full rumble this is 1.2 on smooth ground and 2.16 at full roughness, before the bump
        // factor.
        const float gain = RUMBLE_GAIN * rumble.value * (1 + 0.8f * rough.value) * bump * 3.0f;
        for (int s = 0; s < 2; ++s) side[s] += gain * rumble_b[s].low(rumble_a[s].low(n[s]));
    }
    if (!brakes.silent()) {
        const float gain = BRAKES_GAIN * brakes.value;
        for (int s = 0; s < 2; ++s)
            side[s] += gain * (1.6f * scrub[s].pass(n[s]) + 1.2f * grind[s].pass(n[s]) + 0.5f * sing[s].pass(n[s]) +
                               0.5f * hiss[s].high(n[s]));
    }
    add_wide(mix, side[0], side[1], WIDE_BLEED);
    float out = 0;
    if (chirp.value > 0) out += chirp.next() * 0.6f * chirp_band.pass(n[0]);
    if (thump.value > 0) {
        thump_tone.advance(thump_hz);
        out += thump.next() * thump_tone.tone(0.3f);
    }
    if (thud.value > 0) out += thud.next() * 2.0f * thud_low.low(n[0]);
    mix.add(out);
}

Motors::Motors() {
    gear.set_times(0.08f, 0.15f, CONTROL_STEP);
    flaps.set_times(0.06f, 0.10f, CONTROL_STEP);
    gear_hiss.tune(720, 6);
    click_band.tune(1900, 8);
}

void Motors::control(bool gear_moving, bool flaps_moving) {
    gear.target = gear_moving ? 1.0f : 0.0f;
    gear.step();
    flaps.target = flaps_moving ? 1.0f : 0.0f;
    flaps.step();
    if (clunk_body.value > 0) clunk_hz = std::max(45.0f, clunk_hz * 0.985f);
}

// The times are time constants, not lengths: a body struck at 0.40 takes about 10.6 of them, some
// 0.95 s, to fall under the 1e-5 at which Decay stops. The click is far shorter.
void Motors::clunk(float strength) {
    clunk_body.strike(CLUNK_GAIN * strength, 0.09f);
    clunk_tone.phase = 0;
    clunk_hz = 95;
    clunk_click.strike(0.6f * CLUNK_GAIN * strength, 0.025f);
}

void Motors::sample(StereoMix& mix) {
    if (gear.silent() && flaps.silent() && clunk_body.value == 0 && clunk_click.value == 0) return;
    const float n = noise.next();
    float out = 0;
    if (!gear.silent()) {
        gear_tone.advance(175);
        out += GEAR_MOTOR_GAIN * gear.value * (gear_tone.tone(1.0f) + 1.5f * gear_hiss.pass(n));
    }
    if (!flaps.silent()) {
        flap_tone.advance(330);
        flap_wobble.advance(11);
        // The wobble swings the flap motor's loudness between 0.6 and 1.0, 11 times a second.
        out += FLAP_MOTOR_GAIN * flaps.value * (0.8f + 0.2f * flap_wobble.sine()) * flap_tone.tone(0.8f);
    }
    if (clunk_body.value > 0) {
        clunk_tone.advance(clunk_hz);
        out += clunk_body.next() * clunk_tone.tone(0.5f);
    }
    if (clunk_click.value > 0) out += clunk_click.next() * 1.5f * click_band.pass(n);
    mix.add(out);
}

Warnings::Warnings() {
    // Quick, so a warning sounds in exactly the frames that call for it,
    // yet never starts or stops with a click.
    stall.set_times(0.002f, 0.002f, CONTROL_STEP);
    overspeed.set_times(0.002f, 0.004f, CONTROL_STEP);
    sink.set_times(0.002f, 0.004f, CONTROL_STEP);
    clack_high.tune(2900, 8);
    clack_low.tune(1250, 5);
}

void Warnings::control(bool stalling, bool overspeeding, bool sinking) {
    stall.target = stalling ? 1.0f : 0.0f;
    stall.step();
    overspeed.target = overspeeding ? 1.0f : 0.0f;
    overspeed.step();
    sink.target = sinking ? 1.0f : 0.0f;
    sink.step();
}

void Warnings::sample(StereoMix& mix) {
    float out = 0;
    if (!stall.silent()) {
        stall_low.advance(STALL_LOW_HZ);
        stall_high.advance(STALL_HIGH_HZ);
        tremolo.advance(9);
        out += STALL_GAIN * stall.value * (0.8f + 0.2f * tremolo.sine()) *
               (stall_low.tone(0.8f) + 0.8f * stall_high.tone(0.8f));
    }
    if (!overspeed.silent()) {
        // A phase smaller than before has wrapped, which happens every 4000 samples, or 83 ms. A
        // clack struck at 1 with 6 ms decays to zero in about 69 ms, before the next one.
        const float before = clack_clock.phase;
        clack_clock.advance(CLACKS_PER_S);
        if (clack_clock.phase < before) clack.strike(1, 0.006f);
    }
    // Once overspeed is silent its zero value mutes this part, but the last clack still runs down
    // here, so no remainder waits for the next warning.
    if (!overspeed.silent() || clack.value > 0) {
        const float hit = clack.next() * noise.next();
        out += CLACK_GAIN * overspeed.value * (0.35f * clack_high.pass(hit) + 0.3f * clack_low.pass(hit)) * 4.0f;
    }
    if (!sink.silent()) {
        // The gate opens and closes over roughly 9 ms, as the clock's sine passes from -1/12 to
        // 1/12.
        beep_clock.advance(SINK_BEEPS_PER_S);
        beep_tone.advance(SINK_HZ);
        // On for half of each beat, with soft edges.
        const float gate = std::clamp(0.5f + 6.0f * beep_clock.sine(), 0.0f, 1.0f);
        out += SINK_GAIN * sink.value * gate * beep_tone.tone(0.5f);
    }
    mix.add(out);
}

// Sets only the starting points: control lowers boom_hz toward 28 Hz and passes blast_cutoff to
// the two blast filters. The debris resonators are tuned here once, with a high Q so that each
// short hit rings on.
void Ends::crash() {
    boom.strike(BOOM_GAIN, 0.9f);
    boom_tone.phase = 0;
    boom_hz = 55;
    blast.strike(BLAST_GAIN, 1.1f);
    blast_cutoff = 5000;
    debris_density.strike(1, 0.8f);
    const float debris_hz[3] = {1370, 2210, 3170};
    for (int d = 0; d < 3; ++d) debris[d].tune(debris_hz[d], 35);
}

// Only starts the clock; control strikes the notes when their time comes. Calling it again during
// a chime begins the sequence anew.
void Ends::chime() {
    chime_clock = 0;
    for (auto& note : chime_tone)
        for (Oscillator& partial : note) partial.phase = 0;
}

void Ends::control() {
    if (boom.value > 0) boom_hz = std::max(28.0f, boom_hz * 0.996f);
    if (blast.value > 0) {
        blast_cutoff = std::max(150.0f, blast_cutoff * 0.985f);
        blast_low_a.set_cutoff(blast_cutoff);
        blast_low_b.set_cutoff(blast_cutoff);
    }
    if (chime_clock >= 0) {
        for (int note = 0; note < CHIME_NOTES; ++note) {
            // Notes start about 6240 samples apart. The clock moves in whole control steps and may
            // miss a start, so the window below is one step wide and catches each note exactly
            // once.
            const long start = static_cast<long>(static_cast<float>(note) * CHIME_NOTE_SPACING_S * SAMPLE_RATE);
            if (chime_clock >= start && chime_clock < start + CONTROL_STEP)
                for (int p = 0; p < PARTIALS; ++p)
                    chime_level[note][p].strike(CHIME_GAIN * CHIME_PARTIAL_LEVEL[p], CHIME_PARTIAL_DECAY_S[p]);
        }
        chime_clock += CONTROL_STEP;
        // A negative clock switches the chime off. After 8 s the last note's strongest partial has
        // fallen from 0.12 to about 0.00012.
        if (chime_clock > 8 * long{SAMPLE_RATE}) chime_clock = -1;
    }
}

void Ends::sample(StereoMix& mix) {
    float out = 0;
    if (boom.value > 0) {
        boom_tone.advance(boom_hz);
        out += boom.next() * boom_tone.tone(0.4f);
    }
    // This draw also renews noise.state for the debris test below; the blast outlasts the debris,
    // about 12 s against 9 s, so the test sees a fresh value each sample.
    if (blast.value > 0) out += blast.next() * 1.8f * blast_low_b.low(blast_low_a.low(noise.next()));
    if (debris_density.value > 0) {
        // At density 1, 40 of 65536 values pass the test, about 29 strikes a second; at 0.5 about
        // 15.
        const float density = debris_density.next();
        // Pieces strike now and then, less and less often.
        if (static_cast<float>(noise.state & 0xffff) < density * 40.0f) debris_hit.strike(DEBRIS_GAIN, 0.004f);
        const float hit = debris_hit.value > 0 ? debris_hit.next() * noise.next() : 0.0f;
        // The resonators run even when hit is 0, so pieces go on ringing between strikes.
        for (Resonator& piece : debris) out += 0.08f * piece.pass(hit) * 35.0f / 3.0f;
    }
    if (chime_clock >= 0)
        for (int note = 0; note < CHIME_NOTES; ++note)
            for (int p = 0; p < PARTIALS; ++p) {
                // Partials not yet struck or already died away are skipped, so their phase waits
                // too.
                if (chime_level[note][p].value == 0) continue;
                chime_tone[note][p].advance(CHIME_NOTE_HZ[note] * CHIME_PARTIAL[p]);
                out += chime_level[note][p].next() * chime_tone[note][p].sine();
            }
    mix.add(out);
}
