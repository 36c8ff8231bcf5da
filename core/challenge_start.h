#pragma once

struct Challenge;
struct Flight;

// The frames of the flight a challenge's start is placed as if flown:
// straight from the start of the first runway to the challenge's place, at
// the challenge's speed (at least FERRY_MIN_SPEED), in frames of FERRY_DT_MS.
inline constexpr int FERRY_DT_MS = 17;
inline constexpr double FERRY_MIN_SPEED = 100;  // m/s
struct FerryPath {
    long frames = 0;
    double step = 0;   // m along the ground a frame
    double climb = 0;  // m up a frame
};
FerryPath ferry_path(const Challenge& challenge);

// Sets a freshly started flight up for the challenge: the aircraft's state and
// the one objective, with the view, the sprite's screen place, the parallax
// rows and the clouds as the frame loop leaves them after that flight. The
// flight's frame counter starts again from 0; the flight is the challenge's.
void start_challenge(Flight& flight, const Challenge& challenge);
