/*
 * Turns a flight's frames into the landing's figures, a score with its grade, and hints for the
 * next try. observe_landing is to be given the frames in order, because it compares each one with
 * the altitude left in the LandingTrack by the frame before. Once the flight has ended,
 * landing_report works out the figures from that track and the final aircraft, adds up the points
 * and derives the hints from the finished figures. landing_report_lines then only puts that report
 * into words.
 */
#include "practice/landing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/end_cause.h"
#include "flight/limits.h"
#include "world/world.h"

namespace {

// The score's parts: what matters most to a landing weighs most.
constexpr double SINK_WEIGHT = 40;
// The four weights add up to 100 (40 + 25 + 15 + 20), so changing one means rebalancing the others
// or the "of 100" line and the grade limits no longer fit.
constexpr double TOUCHDOWN_WEIGHT = 25;
constexpr double PITCH_WEIGHT = 15;
constexpr double STOP_WEIGHT = 20;

constexpr double GENTLE_SINK_LOW = 0.5;     // m/s: full marks from here...
constexpr double GENTLE_SINK_HIGH = 2.0;    // ...to here
constexpr double ZONE_START = 300;          // m past the runway's start: full marks from here...
constexpr double ZONE_END = 700;            // ...to here
constexpr double LONGEST_TOUCHDOWN = 1500;  // m past the start: no marks from here on
constexpr double PITCH_MARGIN = 1;          // degrees: full marks with this much to spare
constexpr double RUNWAY_TO_SPARE = 500;     // m left at the stop: full marks
constexpr int CAUSE_DECIMALS = 2;

// The arguments must match the pattern's conversions, so strings go in as c_str(). Text past 255
// characters is cut.
std::string format(const char* pattern, ...) {
    char line[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

// Full marks inside [low, high], falling linearly to none at `zero_below` and `zero_above`.
double plateau(double x, double zero_below, double low, double high, double zero_above) {
    // The test before the division covers a slope of no width, which would divide by zero or run
    // backwards. With a slope from 0 to 300, x = 150 gives 0.5.
    if (x < low) return zero_below >= low ? 0 : std::clamp((x - zero_below) / (low - zero_below), 0.0, 1.0);
    if (x > high) return zero_above <= high ? 0 : std::clamp((zero_above - x) / (zero_above - high), 0.0, 1.0);
    return 1;
}

// The order of the tests is the hints' priority, since only the first two survive the cut at the
// end.
void add_hints(LandingReport& r, const LandingTrack& t, const Plane& plane) {
    auto& h = r.hints;
    const auto& crashes = plane.last_step.crashes;
    if (r.end == GameEnd::crashed && crashes[static_cast<std::size_t>(CrashRule::overspeed)])
        h.push_back("keep the speed down: " + crash_rule_cause(plane, CrashRule::overspeed, CAUSE_DECIMALS));
    if (r.end == GameEnd::crashed && crashes[static_cast<std::size_t>(CrashRule::tail_strike)]) {
        const double pitch = crashes[static_cast<std::size_t>(CrashRule::tail_strike)]->value;
        h.push_back(format(t.touched_down ? "hold the nose lower on the ground: %.2f\u00b0 on the ground"
                                          : "rotate more slowly: %.2f\u00b0 on the ground",
                           pitch));
    }
    if (r.landed && r.sink > GENTLE_SINK_HIGH) {
        const double sink = t.sink_at_check ? *t.sink_at_check : r.sink;
        h.push_back(format("flare earlier: sinking %.1f m/s at %.0f m", sink, FLARE_CHECK_HEIGHT));
    }
    if (r.landed && r.past_start < ZONE_START)
        h.push_back(format("touch down later: %.0f m past the start", r.past_start));
    if (r.landed && r.past_start > ZONE_END)
        h.push_back(format("touch down earlier: %.0f m past the start", r.past_start));
    if (r.landed && r.pitch_margin < PITCH_MARGIN)
        h.push_back(format("lower the nose in the flare: %.2f\u00b0 of margin to the tail strike", r.pitch_margin));
    // One braking hint at most: running off after touching a runway takes the place of the figure
    // for runway left.
    if (r.end == GameEnd::outside_runway && r.landed && r.airport != 0)
        h.push_back("brake sooner: spoilers (S), brakes (D) and reverse (Down) as soon as the wheels touch");
    else if (r.runway_left && *r.runway_left < RUNWAY_TO_SPARE)
        h.push_back(format("brake sooner: %.0f m of runway left", *r.runway_left));
    if (r.landed && r.sink < GENTLE_SINK_LOW)
        h.push_back(format("flare less: sinking only %.2f m/s, the aircraft floats", r.sink));
    if (h.empty() && r.end != GameEnd::success && !r.landed) h.push_back("land on a runway and stop on it");
    if (h.empty()) h.push_back("a fine landing: fly it again the same way");
    if (h.size() > 2) h.resize(2);
}

}  // namespace

void observe_landing(LandingTrack& t, const Plane& plane, const std::optional<Touchdown>& touchdown) {
    // After a bounce the newer touchdown replaces the older, and the stop is cleared so that its
    // distance is measured from the last touch.
    if (touchdown) {
        t.touched_down = true;
        t.touchdown_position = touchdown->position;
        t.touchdown_sink = -touchdown->vertical_speed;
        t.touchdown_pitch = touchdown->pitch;
        t.touchdown_speed = touchdown->horizontal_speed;
        t.stop_position.reset();
    }
    // True only on the frame that crosses the height downwards, such as 10.4 m to 9.8 m. A later
    // approach overwrites the value.
    if (plane.altitude < FLARE_CHECK_HEIGHT && t.altitude >= FLARE_CHECK_HEIGHT)
        t.sink_at_check = -plane.vertical_speed;
    if (plane.altitude == 0 && !t.touched_down) t.highest_ground_pitch = std::max(t.highest_ground_pitch, plane.pitch);
    if (t.touched_down && !t.stop_position && plane.altitude == 0 && std::abs(plane.horizontal_speed) < LANDED_SPEED &&
        landed_on_airport(plane) > 0)
        t.stop_position = plane.position;
    t.tail_strike_pitch = plane.tail_strike_pitch;
    // Must stay after the crossing test above, which needs the previous frame's altitude.
    t.altitude = plane.altitude;
}

// A sink of 0.25 m/s earns 40 * (0.75 + 0.125) = 35, and the marks reach the full 40 at 0.5 m/s
// without a jump. Above 2 m/s they fall to none at `crash_sink`: were that 4, a sink of 3 would
// earn 20.
double sink_points(double sink, double crash_sink) {
    // A touch below 0.5 m/s floats long: it keeps three quarters of the marks.
    if (sink < GENTLE_SINK_LOW) return SINK_WEIGHT * (0.75 + 0.25 * std::max(sink, 0.0) / GENTLE_SINK_LOW);
    return SINK_WEIGHT * plateau(sink, 0, GENTLE_SINK_LOW, GENTLE_SINK_HIGH, crash_sink);
}

// Touching down 1100 m past the start earns 25 * (1500 - 1100) / (1500 - 700) = 12.5; short of the
// runway earns nothing.
double touchdown_points(double past_start) {
    return TOUCHDOWN_WEIGHT * plateau(past_start, 0, ZONE_START, ZONE_END, LONGEST_TOUCHDOWN);
}

double pitch_points(double margin) { return PITCH_WEIGHT * std::clamp(margin / PITCH_MARGIN, 0.0, 1.0); }

// No stop on a runway earns nothing; 250 m left earns half, 10 points.
double stop_points(std::optional<double> runway_left) {
    if (!runway_left) return 0;
    return STOP_WEIGHT * std::clamp(*runway_left / RUNWAY_TO_SPARE, 0.0, 1.0);
}

std::string grade_of(int score) {
    if (score >= 90) return "A, excellent";
    if (score >= 75) return "B, good";
    if (score >= 50) return "C, fair";
    if (score > 0) return "D, poor";
    return "F, failed";
}

LandingReport landing_report(const LandingTrack& t, const Plane& plane, GameEnd end) {
    LandingReport r;
    r.end = end;
    r.landed = t.touched_down;
    if (r.landed) {
        r.sink = t.touchdown_sink;
        r.pitch = t.touchdown_pitch;
        r.pitch_margin = t.tail_strike_pitch - t.touchdown_pitch;
        r.speed = t.touchdown_speed;
        r.airport = landed_on_airport(t.touchdown_position);
        const auto span = runway_under_or_ahead(t.touchdown_position);
        if (span) r.past_start = t.touchdown_position - span->begin;
        if (t.stop_position) {
            r.stop_distance = *t.stop_position - t.touchdown_position;
            // The runway is looked up again at the stop, so the length left belongs to the place
            // where the aircraft stopped.
            if (const auto stop_span = runway_under_or_ahead(*t.stop_position))
                r.runway_left = stop_span->end - *t.stop_position;
        }
    }
    r.cause = end_cause(plane, end, CAUSE_DECIMALS);
    // A crash or an end outside the runways leaves the score at 0, hence grade F, however good the
    // touchdown was.
    const bool scored = r.landed && end != GameEnd::crashed && end != GameEnd::outside_runway;
    if (scored) {
        const double points = sink_points(r.sink, crash_sink_rate(plane)) + touchdown_points(r.past_start) +
                              pitch_points(r.pitch_margin) + stop_points(r.runway_left);
        // Rounded to the nearest whole before grading, so 89.5 points become 90 and an A.
        r.score = static_cast<int>(std::lround(points));
    }
    r.grade = grade_of(r.score);
    add_hints(r, t, plane);
    return r;
}

std::vector<std::string> landing_report_lines(const LandingReport& r) {
    std::vector<std::string> lines;
    if (r.landed) {
        lines.push_back(format("Touchdown: sinking %.2f m/s (%.0f ft/min)", r.sink, r.sink * FEET_PER_METRE * 60));
        lines.push_back(format("Pitch: %.2f\u00b0, %.2f\u00b0 to the tail strike", r.pitch, r.pitch_margin));
        lines.push_back(format("Touchdown point: %.0f m past the runway's start, at %.1f m/s", r.past_start, r.speed));
        if (r.stop_distance && r.runway_left)
            lines.push_back(format("Stopped in %.0f m, %.0f m of runway left", *r.stop_distance, *r.runway_left));
        else
            lines.push_back("Stopped: not on the runway");
    } else {
        lines.push_back("Touchdown: none");
    }
    // One line for each rule that fired.
    for (std::size_t from = 0; from < r.cause.size();) {
        // Without a further newline find gives npos, which min turns into the text's length;
        // `from` then passes the end and the loop stops. An empty cause adds no line.
        const std::size_t end = std::min(r.cause.find('\n', from), r.cause.size());
        lines.push_back("Cause: " + r.cause.substr(from, end - from));
        from = end + 1;
    }
    lines.push_back(format("Score: %d of 100, %s", r.score, r.grade.c_str()));
    for (const std::string& hint : r.hints) lines.push_back("Hint: " + hint);
    return lines;
}
