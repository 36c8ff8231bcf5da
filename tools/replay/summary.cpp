/*
 * Gathers a flight's notable moments and puts them into text. observe_frame takes the frames one
 * by one, in order, and folds each into a FlightSummary; summary_text then formats that summary
 * together with the aircraft and objectives as they stand after the last frame. Frame numbers have
 * to start at 1, because 0 marks an objective not met and a flight without frames.
 * landing_report_text stands apart and works from a LandingTrack instead.
 */
#include "tools/replay/summary.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/end_cause.h"
#include "world/world.h"

namespace {

// Appends printf-style text.
void say(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have, which can exceed the buffer: of 600
    // characters, 511 are appended and the rest is cut. A negative result means a formatting error
    // and adds nothing.
    if (length > 0) out.append(line, std::min(static_cast<std::size_t>(length), sizeof line - 1));
}

std::string runway_of(int airport) {
    if (airport == 0) return "outside every runway";
    return "on the runway of airport " + std::to_string(airport);
}

// The end's cause in the end screen's words, one "cause:" line for each.
std::string causes(const Plane& plane, GameEnd end) {
    std::string out;
    std::string text = end_cause(plane, end, 3, true);
    std::size_t from = 0;
    while (from < text.size()) {
        // The last line may lack a newline: find then gives npos, which min brings down to the end
        // of the text.
        const std::size_t to = std::min(text.find('\n', from), text.size());
        out += "  cause: " + text.substr(from, to - from) + "\n";
        from = to + 1;
    }
    return out;
}

}  // namespace

void observe_frame(FlightSummary& s, long frame, double dt, const Plane& plane, const Objectives& objectives,
                   GameEnd end, const std::optional<Touchdown>& touchdown) {
    s.frames = frame;
    s.time += dt;
    // Set once, in the first frame above the ground, so later hops do not move the take-off.
    if (!s.lift_off && plane.altitude > 0) s.lift_off = FlightMoment{frame, plane.position, plane.horizontal_speed};
    // The strict comparison keeps the earliest frame when the same altitude is reached again; the
    // speed below works the same way.
    if (!s.highest || plane.altitude > s.highest->value)
        s.highest = FlightMoment{frame, plane.position, plane.altitude};
    const double speed = plane.collinear_speed();
    if (!s.fastest || speed > s.fastest->value) s.fastest = FlightMoment{frame, plane.position, speed};
    // Keeps the first frame in which an objective was met, even if its met flag turns false later.
    for (std::size_t n = 0; n < s.objective_frames.size(); ++n)
        if (objectives.met[n] && s.objective_frames[n] == 0) s.objective_frames[n] = frame;
    if (touchdown) {
        // Counted even when the list is full, so the summary can tell how many were left out.
        ++s.touchdown_count;
        if (s.touchdowns.size() < LISTED_TOUCHDOWNS)
            s.touchdowns.push_back({frame, touchdown->position, touchdown->airport, touchdown->vertical_speed,
                                    touchdown->pitch, touchdown->horizontal_speed});
    }
    s.end = end;
}

std::string summary_text(const FlightSummary& s, const Plane& plane, const Objectives& objectives) {
    std::string out;
    say(out, "flight: %ld frames, %.3f s\n", s.frames, s.time);
    if (s.lift_off)
        say(out, "take-off: frame %ld, position %.3f m, horizontal speed %.3f m/s\n", s.lift_off->frame,
            s.lift_off->position, s.lift_off->value);
    else
        say(out, "take-off: none, the wheels never left the ground\n");
    // Missing only when no frame was observed, as the first frame sets both this and the fastest
    // moment.
    if (s.highest)
        say(out, "highest altitude: %.3f m in frame %ld, position %.3f m\n", s.highest->value, s.highest->frame,
            s.highest->position);
    if (s.fastest)
        say(out, "highest speed: %.3f m/s in frame %ld, position %.3f m\n", s.fastest->value, s.fastest->frame,
            s.fastest->position);
    say(out, "objectives:\n");
    for (auto n = static_cast<std::size_t>(objectives.first_shown); n < s.objective_frames.size(); ++n) {
        if (s.objective_frames[n])
            say(out, "  %s: met in frame %ld\n", objectives.objectives[n].c_str(), s.objective_frames[n]);
        else
            say(out, "  %s: not met\n", objectives.objectives[n].c_str());
    }
    say(out, "touchdowns: %ld\n", s.touchdown_count);
    for (const ListedTouchdown& t : s.touchdowns)
        say(out,
            "  frame %ld: position %.3f m %s, vertical speed %.3f m/s, pitch %.3f degrees, "
            "horizontal speed %.3f m/s\n",
            t.frame, t.position, runway_of(t.airport).c_str(), t.vertical_speed, t.pitch, t.horizontal_speed);
    // With 130 touchdowns, 100 are listed and this adds "and 30 more".
    if (s.touchdown_count > static_cast<long>(s.touchdowns.size()))
        say(out, "  and %ld more\n", s.touchdown_count - static_cast<long>(s.touchdowns.size()));

    // Without frames the end is still none, and the default case below would speak of frame 0.
    if (s.frames == 0) {
        say(out, "end: the script has no frames\n");
        return out;
    }
    switch (s.end) {
        case GameEnd::crashed:
            say(out, "end: frame %ld, the aircraft crashed\n", s.frames);
            out += causes(plane, s.end);
            break;
        case GameEnd::outside_runway:
            say(out, "end: frame %ld, the aircraft landed outside of a runway\n", s.frames);
            out += causes(plane, s.end);
            break;
        case GameEnd::success:
            say(out, "end: frame %ld, success: %s\n", s.frames,
                objectives.first_shown ? "the objective met" : "all three objectives met");
            // Reads the aircraft itself, not the summary, so plane must be in its final state.
            say(out,
                "  last: horizontal speed %.3f m/s %s, the landing needs below %.3f m/s on an airport after the "
                "first\n",
                plane.horizontal_speed, runway_of(landed_on_airport(plane)).c_str(), LANDED_SPEED);
            break;
        default:
            say(out, "end: none, the script ended after frame %ld with the aircraft %s\n", s.frames,
                plane.altitude > 0 ? "in the air" : "on the ground");
            break;
    }
    return out;
}

std::string landing_report_text(const LandingTrack& landing, const Plane& plane, GameEnd end,
                                const std::optional<std::string>& start) {
    std::string out = start ? "landing report (" + *start + "):\n" : "landing report:\n";
    // The report is worked out first, then turned into lines, each indented by two spaces under
    // the heading.
    for (const std::string& line : landing_report_lines(landing_report(landing, plane, end))) out += "  " + line + "\n";
    return out;
}
