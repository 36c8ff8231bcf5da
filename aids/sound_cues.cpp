/*
 * Translates each frame of the flight into sound levels and switches, without playing anything
 * itself. hear_frame compares the aircraft with what the cues remember from the frame before to
 * hear the gear and flaps move, then stores the new state for the next call. hear_end builds the
 * closing frame from the last one heard, so it comes after the flight's final hear_frame.
 */
#include "aids/sound_cues.h"

#include <algorithm>
#include <cmath>

#include "flight/plane.h"
#include "aids/assist.h"
#include "aids/sink_envelope.h"
#include "world/world.h"

namespace {

// Dynamic pressure (Pa) at which the wind is at half its loudness.
constexpr double HALF_AIRFLOW_PRESSURE = 12000;
// What the spoilers, the gear and fully extended flaps add to the wind.
constexpr double SPOILERS_AIRFLOW = 0.5;
constexpr double GEAR_AIRFLOW = 0.3;
constexpr double FLAPS_AIRFLOW = 0.4;
constexpr double FULL_FLAPS = 50;
// Ground speed (m/s) of the full rolling rumble.
constexpr double FULL_RUMBLE_SPEED = 70;
// The brakes squeal from this speed (m/s), fully from the next.
constexpr double SQUEAL_FROM_SPEED = 2;
constexpr double FULL_SQUEAL_SPEED = 40;
// The up-lock is lighter than the down-lock.
constexpr float UP_LOCK_CLUNK = 0.6f;

// Values outside the range are clamped, so a speed below the squeal's start gives 0 rather than a
// negative level.
float share(double value, double full) { return static_cast<float>(std::clamp(value / full, 0.0, 1.0)); }

float airflow(const Plane& p) {
    const double speed = p.airspeed();
    const double q = 0.5 * p.air_density() * speed * speed;
    // Rises steeply at first and levels off below 1: 12000 Pa gives 0.5, 36000 Pa gives 0.75. The
    // extras multiply it by up to 2.2, so the result can exceed 1.
    const double wind = q / (q + HALF_AIRFLOW_PRESSURE);
    const double extras = 1 + (p.spoilers ? SPOILERS_AIRFLOW : 0) + (p.gear_down ? GEAR_AIRFLOW : 0) +
                          FLAPS_AIRFLOW * std::clamp(p.flap_deflection / FULL_FLAPS, 0.0, 1.0);
    return static_cast<float>(wind * extras);
}

}  // namespace

SoundFrame hear_frame(SoundCues& cues, const Plane& p, const std::optional<Touchdown>& touchdown, double dt) {
    // The first frame takes the flaps and gear as they are, so a flight starting with them out
    // makes no motor noise.
    if (!cues.started) {
        cues.started = true;
        cues.flap_deflection = p.flap_deflection;
        cues.gear_down = p.gear_down;
    }
    SoundFrame f;
    const bool running = p.mass_fuel > 0;
    f.spool = running ? IDLE_SPOOL + (1 - IDLE_SPOOL) * share(std::abs(p.thrust_level), 1) : 0.0f;
    f.reverse = p.thrust_level < 0 ? share(-p.thrust_level, 1) : 0.0f;
    f.airflow = airflow(p);

    const bool on_ground = p.altitude == 0;
    const double ground_speed = std::abs(p.horizontal_speed);
    if (on_ground) {
        f.rumble = share(ground_speed, FULL_RUMBLE_SPEED);
        f.rough = landed_on_airport(p) == 0 ? 1.0f : 0.0f;
        if (p.brakes) f.squeal = share(ground_speed - SQUEAL_FROM_SPEED, FULL_SQUEAL_SPEED - SQUEAL_FROM_SPEED);
    }
    if (touchdown) f.touchdown = static_cast<float>(std::abs(touchdown->vertical_speed) / FIRM_TOUCHDOWN_SINK);

    // A change of the gear starts the full travel time, also when it reverses midway. The clunk
    // sounds in the one frame where that time runs out.
    if (p.gear_down != cues.gear_down)
        cues.gear_travel_left = GEAR_TRAVEL_S;
    else if (cues.gear_travel_left > 0) {
        cues.gear_travel_left -= dt;
        if (cues.gear_travel_left <= 0) {
            cues.gear_travel_left = 0;
            f.clunk = p.gear_down ? 1.0f : UP_LOCK_CLUNK;
        }
    }
    f.gear_motor = cues.gear_travel_left > 0;
    f.flap_motor = p.flap_deflection != cues.flap_deflection;

    f.stall = stall_warning(p) != Warning::none;
    f.overspeed = speed_warning(p) != Warning::none;
    f.sink_rate = sink_warning(p, dt) != Warning::none;

    // Stored only after the comparisons above; any earlier and no movement would be noticed.
    cues.flap_deflection = p.flap_deflection;
    cues.gear_down = p.gear_down;
    cues.last = f;
    return f;
}

SoundFrame hear_end(SoundCues& cues, GameEnd end) {
    SoundFrame f = cues.last;
    // The touchdown and clunk are single events already heard in the last frame, so they are
    // cleared lest they sound twice.
    f.touchdown = 0;
    f.clunk = 0;
    f.ended = true;
    f.crash = end == GameEnd::crashed;
    f.chime = end == GameEnd::success;
    cues.last = f;
    return f;
}
