#pragma once

// The sounds of the flight, each a small voice built from the blocks: set
// once per control step from the frame's levels, then run sample by sample
// into the stereo mix. A voice that is silent costs next to nothing.

#include "sound/blocks.h"
#include "sound/sound_frame.h"

// Samples per control step: the levels and filters move this often.
inline constexpr int CONTROL_STEP = 32;

// Two turbofans, one on each side of the image: mostly broadband roar
// (the fan's own rush and the jet's rumble) with the fan whine in it, whose
// pitch and level follow the spool; louder in reverse. Each engine wanders
// a little on its own, slowly, in speed and in level; their tones stay
// within a fraction of a hertz of each other, so they never beat fast.
struct Engines {
    float spool = 0;  // lags the frame's spool as a turbofan does
    bool spool_set = false;
    Envelope reverse;
    Oscillator fan[2];
    Resonator rush[2];  // the fan's broadband noise, centred on its tone
    Noise noise[2] = {{0x1234567u}, {0x7654321u}};
    OnePole roar_a[2];
    OnePole roar_b[2];
    OnePole drone[2];
    Wander speed_wander[2];
    Wander level_wander[2];
    float fan_hz[2] = {0, 0};
    float level[2] = {1, 1};
    float whine_level = 0;
    float rush_level = 0;
    float roar_level = 0;
    float drone_level = 0;

    Engines();
    void control(float target_spool, float reverse_share, bool shut_down);
    void sample(StereoMix& mix);
};

// Wind over the airframe, with slow gusts in it: two noises, one a side,
// so it fills the image.
struct Airflow {
    Envelope level;
    Noise noise[2] = {{0x2468aceu}, {0x5a5a5a5u}};
    Noise gust_noise{0x13579bdu};
    OnePole gust;
    Resonator band[2];
    OnePole low[2];
    Airflow();
    void control(float airflow);
    void sample(StereoMix& mix);
};

// The wheels: rolling rumble (rougher off a runway), the brakes' scrub of
// tyres and grind of discs, the tyre chirp and thump of a touchdown. The
// rolling and braking noises are one noise a side, so they are wide.
struct Wheels {
    Envelope rumble;
    Envelope rough;
    Envelope brakes;
    Noise noise[2] = {{0x0badf00du}, {0x0ddba11u}};
    OnePole rumble_a[2];
    OnePole rumble_b[2];
    OnePole bumps;
    Resonator scrub[2];  // tyres on the runway
    Resonator grind[2];  // pads on the discs
    Resonator sing[2];   // a faint ring of the discs
    OnePole hiss[2];
    Wander sing_wander;
    Decay chirp;
    Resonator chirp_band;
    float chirp_hz = 0;
    Decay thump;
    Oscillator thump_tone;
    float thump_hz = 0;
    Decay thud;
    OnePole thud_low;
    Wheels();
    void control(float rumble_level, float roughness, float braking);
    void touch_down(float strength);
    void sample(StereoMix& mix);
};

// The gear and flap motors, and the clunk of the gear locking.
struct Motors {
    Envelope gear;
    Envelope flaps;
    Oscillator gear_tone;
    Oscillator flap_tone;
    Oscillator flap_wobble;
    Noise noise{0x5eed5eedu};
    Resonator gear_hiss;
    Decay clunk_body;
    Oscillator clunk_tone;
    float clunk_hz = 0;
    Decay clunk_click;
    Resonator click_band;
    Motors();
    void control(bool gear_moving, bool flaps_moving);
    void clunk(float strength);
    void sample(StereoMix& mix);
};

// Stall horn, overspeed clacker and sink-rate tone.
struct Warnings {
    Envelope stall;
    Envelope overspeed;
    Envelope sink;
    Oscillator stall_low;
    Oscillator stall_high;
    Oscillator tremolo;
    Oscillator clack_clock;
    Decay clack;
    Noise noise{0xc1acc0u};
    Resonator clack_high;
    Resonator clack_low;
    Oscillator beep_clock;
    Oscillator beep_tone;
    Warnings();
    void control(bool stalling, bool overspeeding, bool sinking);
    void sample(StereoMix& mix);
};

// The ends: a crash, and the chime of a successful flight.
struct Ends {
    Decay boom;
    Oscillator boom_tone;
    float boom_hz = 0;
    Decay blast;
    OnePole blast_low_a;
    OnePole blast_low_b;
    float blast_cutoff = 0;
    Decay debris_density;
    Resonator debris[3];
    Decay debris_hit;
    Noise noise{0xdeadbeefu};
    static constexpr int CHIME_NOTES = 4;
    static constexpr int PARTIALS = 3;
    long chime_clock = -1;  // samples since the chime began; -1 for none
    Oscillator chime_tone[CHIME_NOTES][PARTIALS];
    Decay chime_level[CHIME_NOTES][PARTIALS];
    void crash();
    void chime();
    void control();
    void sample(StereoMix& mix);
};
