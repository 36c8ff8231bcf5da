#include "bench/flight_plan.h"

#include "frame/game_state.h"
#include "world/world.h"

namespace {

HeldKeys keys(bool up, bool left, bool right, bool w, bool q, bool a) {
    HeldKeys k;
    k.up = up;
    k.left = left;
    k.right = right;
    k.w = w;
    k.q = q;
    k.a = a;
    return k;
}

const HeldKeys NONE{};

// End of the last runway: beyond it the flight is far.
constexpr double LAST_RUNWAY_END = AIRPORTS.back() + RUNWAY_LENGTH;

}  // namespace

const char* phase_name(Phase phase) {
    switch (phase) {
        case Phase::ground: return "ground";
        case Phase::climb: return "climb";
        case Phase::cruise: return "cruise";
        case Phase::far_flight: return "far";
        case Phase::parked: return "parked";
        case Phase::take_off: return "take-off";
        case Phase::long_flight: return "long";
    }
    return "";
}

FlightPlan make_flight_plan() {
    FlightPlan plan;
    // Full thrust and some flaps, a long roll, rotate to about 7 degrees
    // (below the tail-strike pitch), gear and flaps up once airborne, a
    // steeper climb, then the nose down to about 4 degrees: that cruises at
    // about 296 m/s, below the overspeed of 313 m/s, from about 3000 m.
    plan.legs = {
        {170, keys(true, false, false, false, true, false)},
        {140, keys(false, false, false, false, true, false)},
        {900, NONE},
        {170, keys(false, true, false, false, false, false)},
        {400, NONE},
        {1, keys(false, false, false, true, false, false)},
        {310, keys(false, false, false, false, false, true)},
        {100, keys(false, true, false, false, false, false)},
        {5500, NONE},
        {170, keys(false, false, true, false, false, false)},
    };
    for (const FlightLeg& leg : plan.legs) plan.level_off_frame += leg.frames;
    plan.cruise_keys = NONE;
    return plan;
}

HeldKeys keys_for_frame(const FlightPlan& plan, long frame) {
    long first = 1;
    for (const FlightLeg& leg : plan.legs) {
        if (frame < first + leg.frames) return leg.keys;
        first += leg.frames;
    }
    return plan.cruise_keys;
}

Phase phase_of(const FlightPlan& plan, const Game& game) {
    const Plane& plane = *game.flight.plane;
    if (plane.altitude == 0) return Phase::ground;
    if (game.flight.frame <= plan.level_off_frame) return Phase::climb;
    if (plane.position <= LAST_RUNWAY_END) return Phase::cruise;
    return Phase::far_flight;
}

bool flight_done(const Game& game, long far_frames) {
    return far_frames >= FAR_FRAMES && game.flight.clouds.size() > FAR_CLOUDS;
}
