// The building blocks and the link to the audio thread, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/blocks.h"
#include "sound/frame_queue.h"
#include "sound/sound_link.h"

// Phase is counted in whole turns from 0 to just under 1, so 0.25 is the crest. The 0.002 is an
// absolute tolerance, the same near the zero crossings as at the crest.
TEST(Blocks, SineOfPhaseFollowsTheSine) {
    for (int i = 0; i < 1000; ++i) {
        const float phase = static_cast<float>(i) / 1000;
        EXPECT_NEAR(sine_of_phase(phase), std::sin(2 * std::numbers::pi * phase), 0.002) << phase;
    }
}

// Samples up to 0.59 in size must come back bit for bit, hence the exact comparison. The inputs of
// a thousand million check that the bend levels off at the limit however large the sum of the
// voices gets.
TEST(Blocks, SoftLimitNeverPassesMinusOneDecibelAndKeepsQuietSamples) {
    for (float x : {0.0f, 0.3f, -0.59f}) EXPECT_EQ(soft_limit(x), x);
    for (float x : {0.7f, 1.0f, 4.0f, 1e9f, -1e9f}) EXPECT_LE(std::abs(soft_limit(x)), PEAK_LIMIT) << x;
    // It bends without a step.
    EXPECT_NEAR(soft_limit(0.6001f), 0.6001f, 1e-4);
}

TEST(Blocks, ResonatorPassesItsBandAndDampsOthers) {
    // Feeds a sine of the given frequency through a resonator tuned to 1000 Hz for half a second
    // and returns the output's peak. Scaling by the damping brings the peak at the tuned frequency
    // to about 1.
    auto gain = [](float hz) {
        Resonator r;
        r.tune(1000, 10);
        Oscillator o;
        double peak = 0;
        for (int i = 0; i < SAMPLE_RATE / 2; ++i) {
            o.advance(hz);
            const float y = r.pass(o.sine()) * r.damping;
            // Only the second quarter second counts, so the ringing while the resonator builds up
            // does not enter the peak.
            if (i > SAMPLE_RATE / 4) peak = std::max(peak, static_cast<double>(std::abs(y)));
        }
        return peak;
    };
    EXPECT_NEAR(gain(1000), 1.0, 0.1);
    EXPECT_LT(gain(300), 0.1);
    EXPECT_LT(gain(4000), 0.1);
}

// The spool serves as a serial number, so a frame lost, doubled or out of order shows up when
// popping. Exactly CAPACITY frames must fit, with no slot held back.
TEST(FrameQueue, KeepsOrderAndRefusesWhenFull) {
    FrameQueue queue;
    for (std::size_t i = 0; i < FrameQueue::CAPACITY; ++i) {
        SoundFrame f;
        f.spool = static_cast<float>(i);
        EXPECT_TRUE(queue.push(f));
    }
    EXPECT_FALSE(queue.push(SoundFrame{}));
    SoundFrame out;
    for (std::size_t i = 0; i < FrameQueue::CAPACITY; ++i) {
        ASSERT_TRUE(queue.pop(out));
        EXPECT_EQ(out.spool, static_cast<float>(i));
    }
    EXPECT_FALSE(queue.pop(out));
}

// The touchdown and the crash are sent in two separate frames while the queue is full. The next
// frame that fits must carry both, so a later refusal may not overwrite what an earlier one left
// behind.
TEST(SoundLink, OneShotsOfFramesTheFullQueueRefusedComeWithTheNext) {
    SoundLink link;
    for (std::size_t i = 0; i < FrameQueue::CAPACITY; ++i) send_frame(link, SoundFrame{});
    SoundFrame touchdown;
    touchdown.touchdown = 1.5f;
    send_frame(link, touchdown);
    SoundFrame crash;
    crash.crash = true;
    send_frame(link, crash);
    SoundFrame out;
    // Empties the queue so that the next send is accepted; the frames popped here are the plain
    // ones sent first.
    while (link.queue.pop(out)) {
    }
    send_frame(link, SoundFrame{});
    ASSERT_TRUE(link.queue.pop(out));
    EXPECT_EQ(out.touchdown, 1.5f);
    EXPECT_TRUE(out.crash);
}

namespace {

// Every sound of the flight at once.
SoundFrame everything() {
    SoundFrame f;
    f.spool = 1;
    f.reverse = 1;
    f.airflow = 1.5f;
    f.rumble = 1;
    f.rough = 1;
    f.squeal = 1;
    f.gear_motor = f.flap_motor = f.stall = f.overspeed = f.sink_rate = true;
    f.touchdown = 2;
    f.clunk = 1;
    f.crash = f.chime = true;
    return f;
}

// Plays the given number of stereo frames, two floats each, on the calling thread. Sound time
// passes only through these calls, and each goes on from the state the last one left in the synth.
std::vector<float> hear(SoundLink& link, Synth& synth, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    fill(link, synth, out.data(), frames);
    return out;
}

// The start is an index into the interleaved samples, so a time in frames has to be doubled.
double peak(const std::vector<float>& samples, std::size_t from = 0) {
    double p = 0;
    for (std::size_t i = from; i < samples.size(); ++i) p = std::max(p, static_cast<double>(std::abs(samples[i])));
    return p;
}

}  // namespace

TEST(SoundLink, MutedIsDigitalSilenceAndAPauseFadesOutWithin50Ms) {
    SoundLink link;
    Synth synth;
    link.muted = true;
    SoundFrame flying = everything();
    flying.crash = flying.chime = false;
    link.queue.push(flying);
    for (float s : hear(link, synth, SAMPLE_RATE)) ASSERT_EQ(s, 0.0f);

    link.muted = false;
    // No new frame has been pushed: the one taken while muted keeps sounding until another
    // replaces it.
    const auto loud = hear(link, synth, SAMPLE_RATE / 10);
    EXPECT_GT(peak(loud), 0.1);
    link.paused = true;
    const auto fading = hear(link, synth, SAMPLE_RATE / 10);
    EXPECT_GT(peak(fading), 0.0);
    // From 50 ms on, nothing at all.
    EXPECT_EQ(peak(fading, static_cast<std::size_t>(SAMPLE_RATE / 20 * 2)), 0.0);
    link.paused = false;
    EXPECT_GT(peak(hear(link, synth, SAMPLE_RATE / 10)), 0.1);
}

// Muted or paused, the voices go on: after 5 s muted at full thrust the
// engines have spooled up as they would have heard (1.6 s lag: 96 % in 5 s).
TEST(SoundLink, MutedTheEnginesGoOnSpoolingAndComeBackAsTheyAreNow) {
    for (const bool pause : {false, true}) {
        SoundLink link;
        Synth synth;
        SoundFrame idle;
        idle.spool = 0.25f;
        link.queue.push(idle);
        hear(link, synth, SAMPLE_RATE);
        EXPECT_NEAR(synth.engines.spool, 0.25f, 1e-4f);
        (pause ? link.paused : link.muted) = true;
        SoundFrame full;
        full.spool = 1;
        link.queue.push(full);
        // Silent once faded out (50 ms).
        EXPECT_EQ(peak(hear(link, synth, 5 * SAMPLE_RATE), static_cast<std::size_t>(SAMPLE_RATE / 20 * 2)), 0.0);
        // The gap of 0.75 between idle and full shrinks to 0.75 * e^-3.125, about 0.033, so the
        // spool should be near 0.967.
        const float expected = 1 - 0.75f * std::exp(-5.0f / 1.6f);
        EXPECT_NEAR(synth.engines.spool, expected, 0.01f) << (pause ? "paused" : "muted");
        (pause ? link.paused : link.muted) = false;
        EXPECT_GT(peak(hear(link, synth, SAMPLE_RATE / 20)), 0.01);
    }
}

// A one-shot struck while muted is dropped: unmuted later, it is not heard.
TEST(SoundLink, OneShotsStruckWhileMutedAreDropped) {
    SoundLink link;
    Synth synth;
    link.muted = true;
    SoundFrame strikes;
    strikes.touchdown = 1;
    strikes.clunk = 1;
    strikes.chime = true;
    link.queue.push(strikes);
    // These 10 ms let the synth side take the frame while still muted. Left in the queue, the
    // strikes would be heard after unmuting.
    hear(link, synth, SAMPLE_RATE / 100);
    link.muted = false;
    EXPECT_EQ(peak(hear(link, synth, SAMPLE_RATE / 2)), 0.0);
    // Heard, the same strikes sound.
    link.queue.push(strikes);
    EXPECT_GT(peak(hear(link, synth, SAMPLE_RATE / 2)), 0.05);
}

// Before the first frame the device plays silence and no time passes; the
// engines then run at the first frame's spool from its first sample.
TEST(SoundLink, TheSoundStartsWithTheFirstFrame) {
    SoundLink link;
    Synth synth;
    for (float s : hear(link, synth, SAMPLE_RATE)) ASSERT_EQ(s, 0.0f);
    EXPECT_FALSE(synth.engines.spool_set);
    SoundFrame running;
    running.spool = 0.6f;
    link.queue.push(running);
    hear(link, synth, SAMPLE_RATE / 100);
    // With the 1.6 s lag, a start from zero would have reached only about 0.004 in these 10 ms, so
    // 0.6 shows that the spool was set outright.
    EXPECT_NEAR(synth.engines.spool, 0.6f, 1e-4f);
}

TEST(SoundLink, EverythingAtFullVolumeStaysUnderMinusOneDecibelWithoutNaN) {
    SoundLink link;
    Synth synth;
    link.queue.push(everything());
    const auto out = hear(link, synth, 4 * SAMPLE_RATE);
    // Checked apart from the peak, because std::max in peak() keeps the old value when compared
    // with a NaN and would hide it.
    for (float s : out) ASSERT_FALSE(std::isnan(s));
    EXPECT_LE(peak(out), PEAK_LIMIT);
}

TEST(SoundLink, VolumeScalesTheLevel) {
    EXPECT_EQ(volume_gain(0), 0.0f);
    EXPECT_EQ(volume_gain(100), 1.0f);
    // Each step the same number of decibels: 0.4 dB, so -20 dB at 50.
    const struct {
        int volume;
        double db;
    } table[] = {{100, 0}, {75, -10}, {50, -20}, {25, -30}, {1, -39.6}};
    for (const auto& row : table) EXPECT_NEAR(20 * std::log10(volume_gain(row.volume)), row.db, 1e-3) << row.volume;
    // Starts at 2 because volume 0 is true silence and has no level in decibels to step from.
    for (int v = 2; v <= 100; ++v) EXPECT_NEAR(20 * std::log10(volume_gain(v) / volume_gain(v - 1)), 0.4, 1e-4) << v;
    SoundLink link;
    Synth synth;
    link.volume = 0;
    link.queue.push(everything());
    for (float s : hear(link, synth, SAMPLE_RATE / 4)) ASSERT_EQ(s, 0.0f);
}
