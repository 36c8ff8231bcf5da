#pragma once

#include <optional>

#include "core/flight_step.h"
#include "sound/sound_frame.h"
#include "world/objectives.h"

struct Plane;

// What the sound hears of the flight, worked out frame by frame from the
// aircraft record alone, so a flight's sound is a function of its frames.
// It only reads: with or without sound a flight flies the same.
struct SoundCues {
    bool started = false;
    // The previous frame's state.
    double flap_deflection = 0;
    bool gear_down = true;
    double gear_travel_left = 0;  // s until the moving gear locks
    SoundFrame last;
};

// Spool of an engine at idle thrust; 1 is full thrust.
inline constexpr float IDLE_SPOOL = 0.25f;
// How long the gear takes to travel after W, before it locks (s).
inline constexpr double GEAR_TRAVEL_S = 4.0;
// The sink rate (m/s) of a firm touchdown: strength 1.
inline constexpr double FIRM_TOUCHDOWN_SINK = 3.0;

// The frame just flown, after its flight step, with the touchdown the step found.
SoundFrame hear_frame(SoundCues& cues, const Plane& plane, const std::optional<Touchdown>& touchdown, double dt);

// The game ending, in the frame just flown: a crash, the chime of success,
// and the flight's own sounds dying away.
SoundFrame hear_end(SoundCues& cues, GameEnd end);
