/*
 * Turns the flight's frames into limited stereo samples. take_frame keeps the latest levels and
 * strikes one-shots at once; render hands those levels to the voices once per control step, sums
 * the voices for each sample, then applies the ramped master gain and the soft limit.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cstddef>

namespace {

// The voices' sum at full volume, with headroom for the loudest moments.
constexpr float MIX_GAIN = 0.6f;

}  // namespace

void take_frame(Synth& synth, const SoundFrame& frame, bool heard) {
    synth.levels = frame;
    synth.started = true;
    if (!heard) {
        // The wreck stays silent from then on, heard or not.
        synth.crashed = synth.crashed || frame.crash;
        return;
    }
    if (frame.touchdown > 0) synth.wheels.touch_down(frame.touchdown);
    if (frame.clunk > 0) synth.motors.clunk(frame.clunk);
    if (frame.chime) synth.ends.chime();
    // A crash taken unheard has already set crashed, so a later crash frame cannot strike the
    // sound late.
    if (frame.crash && !synth.crashed) {
        synth.crashed = true;
        synth.ends.crash();
    }
}

namespace {

// Once a control step: the voices' levels move toward the frame's.
void control(Synth& s) {
    const SoundFrame& f = s.levels;
    const bool over = f.ended || s.crashed;
    s.engines.control(over ? 0.0f : f.spool, over ? 0.0f : f.reverse, s.crashed);
    s.airflow.control(over ? 0.0f : f.airflow);
    s.wheels.control(s.crashed ? 0.0f : f.rumble, f.rough, over ? 0.0f : f.squeal);
    if (f.ended) s.wheels.rumble.target = 0;
    s.motors.control(!over && f.gear_motor, !over && f.flap_motor);
    s.warnings.control(!over && f.stall, !over && f.overspeed, !over && f.sink_rate);
    s.ends.control();
}

}  // namespace

void render(Synth& synth, float* stereo, int frames, float master_target) {
    // 0.02 s at 48000 Hz is 960 samples, so each sample moves the master by at most 1/960.
    const float fade_step = 1.0f / (MASTER_FADE_S * SAMPLE_RATE);
    for (int i = 0; i < frames; ++i) {
        float* out = stereo + 2 * std::ptrdiff_t{i};
        if (!synth.started) {
            out[0] = out[1] = 0;
            continue;
        }
        // step_left outlives the call, so control steps keep their length whatever buffer size the
        // caller asks for.
        if (synth.step_left == 0) {
            control(synth);
            synth.step_left = CONTROL_STEP;
        }
        --synth.step_left;
        StereoMix mix;
        synth.engines.sample(mix);
        synth.airflow.sample(mix);
        synth.wheels.sample(mix);
        synth.motors.sample(mix);
        synth.warnings.sample(mix);
        synth.ends.sample(mix);
        synth.master = master_target > synth.master ? std::min(master_target, synth.master + fade_step)
                                                    : std::max(master_target, synth.master - fade_step);
        const float gain = MIX_GAIN * synth.master;
        // Tested only after the voices were sampled, so they keep time while muted. The ramp stops
        // exactly on its target, which lets gain reach a true 0.
        out[0] = gain == 0 ? 0.0f : soft_limit(mix.left * gain);
        out[1] = gain == 0 ? 0.0f : soft_limit(mix.right * gain);
    }
}
