/*
 * Puts the end of a flight into words. A crash is explained rule by rule from what the last flight
 * step recorded, while an end outside the runways is measured afresh from the position. Nothing is
 * stored here, so the plane must still be as the ending step left it.
 */
#include "core/end_cause.h"

#include <cmath>
#include <cstddef>

#include "flight/limits.h"
#include "flight/plane.h"
#include "script/number_format.h"
#include "world/world.h"

namespace {

// Several rules can fire in one step; their lines keep the order of this list, with a newline
// between lines but none at the end.
std::string crash_causes(const Plane& plane, int decimals, bool details) {
    std::string out;
    for (const CrashRule rule : {CrashRule::hard_landing, CrashRule::tail_strike, CrashRule::overspeed}) {
        const std::string line = crash_rule_cause(plane, rule, decimals, details);
        if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    }
    return out;
}

// The runway end nearest to a position outside every runway, as the runway
// query sees it (by the position's magnitude).
std::string outside_runway(const Plane& plane, int decimals, bool details) {
    // A position of -300 is therefore measured as 300, and the text still prints -300.
    const double p = std::abs(plane.position);
    std::size_t nearest = 0;
    double distance = INFINITY;
    bool before_start = false;
    for (std::size_t i = 0; i < AIRPORTS.size(); ++i) {
        const double start = AIRPORTS[i];
        const double end = start + RUNWAY_LENGTH;
        // The position lies outside every runway, so this is a positive gap: at 950 with a start
        // of 1000 it is 50, before the start. Inside a runway it would turn negative and win
        // wrongly.
        const double d = p < start ? start - p : p - end;
        // On a tie the runway listed first is kept.
        if (d < distance) {
            distance = d;
            nearest = i;
            before_start = p < start;
        }
    }
    return "on the ground at position " + format_fixed(plane.position, decimals) + " m, " +
           format_fixed(distance, decimals) + " m " + (before_start ? "before the start of" : "past the end of") +
           " the runway of airport " + std::to_string(nearest + 1) + " (" + format_fixed(AIRPORTS[nearest], 0) +
           " to " + format_fixed(AIRPORTS[nearest] + RUNWAY_LENGTH, 0) + " m)" +
           (details && plane.position < 0 ? ", measured from 0 either way" : "");
}

}  // namespace

std::string end_cause(const Plane& plane, GameEnd end, int decimals, bool details) {
    switch (end) {
        case GameEnd::crashed: return crash_causes(plane, decimals, details);
        case GameEnd::outside_runway: return outside_runway(plane, decimals, details);
        default: return {};
    }
}

std::string crash_rule_cause(const Plane& plane, CrashRule rule, int decimals, bool details) {
    const auto number = [decimals](double value) { return format_fixed(value, decimals); };
    // The rule's enum value is its slot in the recorded crashes, so the enum and that array must
    // stay in the same order.
    const auto& cause = plane.last_step.crashes[static_cast<std::size_t>(rule)];
    if (!cause) return {};
    switch (rule) {
        case CrashRule::hard_landing: {
            // The recorded speed is negative going down, so -7.40 becomes a sink rate of 7.40. The
            // rule itself recorded energies, which is why the speed limit is worked out separately
            // and the joules appear only with details.
            const double sink = -plane.last_step.contact_vertical_speed.value_or(0);
            const double limit = crash_sink_rate(plane);
            return "hard landing: sinking at " + number(sink) + " m/s on touchdown, the limit at this mass is " +
                   number(limit) + " m/s (" + number(sink - limit) + " m/s too fast" +
                   (details ? "; energy " + format_fixed(cause->value, 0) + " J against " +
                                  format_fixed(cause->limit, 0) + " J"
                            : std::string()) +
                   ")";
        }
        case CrashRule::tail_strike:
            return "tail strike: pitch " + number(cause->value) + " degrees on the ground, the limit is " +
                   number(cause->limit) + " degrees (" + number(cause->value - cause->limit) + " degrees over)";
        case CrashRule::overspeed:
            return "overspeed: " + number(cause->value) + " m/s, the limit is " + number(cause->limit) + " m/s (" +
                   number(cause->value - cause->limit) + " m/s over)";
    }
    return {};
}
