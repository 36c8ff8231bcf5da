#pragma once

// The sounds of the flight, each a small voice built from the blocks: set
// once per control step from the frame's levels, then run sample by sample
// into the stereo mix. A voice that is silent costs next to nothing.

#include "sound/blocks.h"
#include "sound/sound_frame.h"

// Samples per control step: the levels and filters move this often.
inline constexpr int CONTROL_STEP = 32;

// Two turbofans: a fan whine whose pitch and level follow the spool, a
// broadband roar under it, louder in reverse.
struct Engines {
    float spool = 0;  // lags the frame's spool as a turbofan does
    bool spool_set = false;
    Envelope reverse;
    Oscillator fan[2];
    Resonator hiss[2];
    Noise noise[2] = {{0x1234567u}, {0x7654321u}};
    OnePole roar_a[2];
    OnePole roar_b[2];
    OnePole drone[2];
    float fan_hz = 0;
    float whine_level = 0;
    float roar_level = 0;
    float drone_level = 0;

    Engines();
    void control(float target_spool, float reverse_share, bool shut_down);
    void sample(StereoMix& mix);
};

// Wind over the airframe, with slow gusts in it.
struct Airflow {
    Envelope level;
    Noise noise{0x2468aceu};
    Noise gust_noise{0x13579bdu};
    OnePole gust;
    Resonator band;
    OnePole low;
    Airflow();
    void control(float airflow);
    void sample(StereoMix& mix);
};

// The wheels: rolling rumble (rougher off a runway), brake squeal, the tyre
// chirp and thump of a touchdown.
struct Wheels {
    Envelope rumble;
    Envelope rough;
    Envelope squeal;
    Noise noise{0x0badf00du};
    OnePole rumble_a;
    OnePole rumble_b;
    OnePole bumps;
    Resonator squeal_band;
    Oscillator squeal_wobble;
    Decay chirp;
    Resonator chirp_band;
    float chirp_hz = 0;
    Decay thump;
    Oscillator thump_tone;
    float thump_hz = 0;
    Decay thud;
    OnePole thud_low;
    Wheels();
    void control(float rumble_level, float roughness, float squeal_level);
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
