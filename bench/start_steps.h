#pragma once

// Where the start-up's time goes, step by step: the benchmark's start-up figures.

struct StartTimes;

// The steps' wall times, the rest of the start-up (the flight's start and
// the pictures fitted to it), the first frame, and the process's age when
// that frame was finished.
void print_start_steps(const StartTimes& times, double finish_ms, double first_frame_ms, double age_ms);
