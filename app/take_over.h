#pragma once

// T while a recording plays: the flight goes on from the frame shown, flown
// with the keys, exactly from the state the recording had reached. Its
// recording (with --record) is the played frames up to there, then the new
// ones, so it replays; a challenge taken over is marked in its report and
// not kept among the best.

struct Game;
struct FrameLimiter;
struct FlightRun;
struct ScriptSource;

// Flies the flight taken over until it ends; the recording finished with its state.
void fly_taken_over(Game& game, FrameLimiter& limiter, FlightRun& run, const ScriptSource& script);
