#pragma once

// What one frame of the flight asks of the sound: the levels the continuous
// sounds move toward, and the one-shot sounds that start in that frame.
// Plain numbers only: it crosses from the game thread to the audio thread.
struct SoundFrame {
    // Continuous, each 0 (off) to 1 unless said otherwise.
    float spool = 0;    // the engines' speed they spool toward; 0 with no fuel
    float reverse = 0;  // share of reverse thrust
    float airflow = 0;  // wind noise, with the spoilers, gear and flaps in it
    float rumble = 0;   // wheels rolling on the ground
    float rough = 0;    // 1 off a runway
    float squeal = 0;   // the brakes at speed
    bool gear_motor = false;
    bool flap_motor = false;
    bool stall = false;      // stall warning
    bool overspeed = false;  // overspeed clacker
    bool sink_rate = false;  // sink-rate tone
    // One-shots: 0 for none, else their strength.
    float touchdown = 0;  // by the sink rate: 1 is a firm touchdown
    float clunk = 0;      // the gear locking: 1 down, less up
    bool crash = false;
    bool chime = false;
    bool ended = false;  // the flight is over: the flight's sounds die away
};

// The one-shots of a frame that could not be sent, carried into the next.
inline void carry_one_shots(SoundFrame& into, const SoundFrame& from) {
    if (from.touchdown > into.touchdown) into.touchdown = from.touchdown;
    if (from.clunk > into.clunk) into.clunk = from.clunk;
    into.crash = into.crash || from.crash;
    into.chime = into.chime || from.chime;
    into.ended = into.ended || from.ended;
}
