// The touchdown predicted from the smoothed flight path: steady over real
// flights, moved smoothly by a step of the thrust, shown down through the
// flare, and in agreement with the 3° path line; and the display's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>

#include "aids/approach_watch.h"
#include "aids/landing_aids.h"
#include "example_flights.h"
#include "flight/plane.h"
#include "world/world.h"

namespace {

// Each frame's prediction, with the watch taken in as the game takes it.
struct Predicted {
    double altitude = 0;
    double position = 0;
    double vertical_speed = 0;
    std::optional<double> touchdown;
    std::optional<double> off_path;  // m above the 3° path line to the next aim point, as its line says
    std::optional<double> aim;
    bool touched = false;
};

std::vector<Predicted> predictions(const FlightScript& script) {
    std::vector<Predicted> out;
    ApproachWatch watch;
    fly_script(script, [&](const Flight& f, const FlightStep& step) {
        const Plane& p = *f.plane;
        watch_approach(watch, p, f.dt, f.frame);
        Predicted now{p.altitude, p.position, p.vertical_speed, predicted_touchdown(watch, p), {}, {}, step.touchdown.has_value()};
        // The path line's figure, read back from its words.
        if (const auto line = descent_line(p, watch); line && line->text.find(" path to runway ") != std::string::npos) {
            const int airport = line->text[line->text.find("runway ") + 7] - '0';
            std::istringstream words(line->text.substr(line->text.find(": ") + 2));
            double metres = 0;
            std::string unit, side;
            words >> metres >> unit >> side;
            now.off_path = side == "below" ? -metres : metres;
            now.aim = aim_point(airport);
        }
        out.push_back(now);
    });
    return out;
}

// From frame to frame the prediction moves by at most a small share of the
// way left to it, over every landing example: no swing of kilometres.
TEST(ApproachWatch, PredictionHoldsStillOverTheExamples) {
    for (const std::string& name : LANDING_EXAMPLES) {
        SCOPED_TRACE(name);
        const auto p = predictions(script_file(name));
        for (std::size_t n = 1; n < p.size(); ++n) {
            if (!p[n].touchdown || !p[n - 1].touchdown) continue;
            const double ahead = *p[n].touchdown - p[n].position;
            ASSERT_LT(std::abs(*p[n].touchdown - *p[n - 1].touchdown), 0.03 * ahead + 10) << "frame " << n + 1;
        }
    }
}

// On the way down, from 50 m to the touchdown, through the flare, the
// prediction is there in every frame of every landing example where the
// aircraft has sunk for the last second fast enough to meet the ground
// within 30 s (a flare that balloons climbs: no touchdown ahead then).
TEST(ApproachWatch, PredictionShownDownThroughTheFlare) {
    for (const std::string& name : LANDING_EXAMPLES) {
        SCOPED_TRACE(name);
        const auto p = predictions(script_file(name));
        const auto touchdown = std::find_if(p.begin(), p.end(), [](const Predicted& q) { return q.touched; });
        ASSERT_NE(touchdown, p.end());
        // The last time it came down through 50 m before the wheels met the ground.
        auto from = touchdown;
        while (from != p.begin() && (from - 1)->altitude < 50) --from;
        ASSERT_GT(touchdown - from, 100);
        int checked = 0;
        for (auto q = from; q != touchdown; ++q) {
            bool sinking = q - p.begin() > 60;
            for (auto r = q - std::min<long>(60, q - p.begin()); sinking && r != q; ++r)
                sinking = r->vertical_speed * PREDICTION_SECONDS < -q->altitude;
            if (!sinking) continue;
            ++checked;
            ASSERT_TRUE(q->touchdown) << "at " << q->altitude << " m";
        }
        EXPECT_GT(checked, 100);
    }
}

// Where both show, the prediction and the 3° path line tell one story: the
// touchdown lies where the line's height above the path would put it at the
// path's angle, within the runway's length.
TEST(ApproachWatch, PredictionAgreesWithThePathLine) {
    const double slope = std::tan(GLIDE_PATH_DEGREES * std::numbers::pi / 180);
    for (const std::string& name : LANDING_EXAMPLES) {
        SCOPED_TRACE(name);
        int both = 0;
        for (const Predicted& q : predictions(script_file(name))) {
            if (!q.touchdown || !q.off_path) continue;
            ++both;
            ASSERT_LT(std::abs(*q.touchdown - (*q.aim + *q.off_path / slope)), RUNWAY_LENGTH) << q.position;
        }
    }
}

// The short final's approach, and a step of the thrust by 5 % (8 frames of
// Up, 4.8 %) once the prediction shows: the prediction eases to the new path
// over seconds, never by more than a few metres a frame, where the path's
// own straight line from the present speeds jumps.
TEST(ApproachWatch, ThrustStepMovesThePredictionSmoothly) {
    std::ostringstream text;
    text << "start short-final\n60 -\n8 up\n300 -\n";
    std::istringstream in(text.str());
    const FlightScript script = parse_script(in);
    ApproachWatch watch;
    std::optional<double> last;
    double largest = 0, raw_largest = 0, first = 0, after = 0;
    std::optional<double> raw_last;
    long frames = 0;
    fly_script(script, [&](const Flight& f, const FlightStep&) {
        const Plane& p = *f.plane;
        watch_approach(watch, p, f.dt, f.frame);
        const auto now = predicted_touchdown(watch, p);
        const auto raw = predicted_touchdown(watch_of(p), p);
        ASSERT_TRUE(now && raw) << "frame " << f.frame;
        if (last) largest = std::max(largest, std::abs(*now - *last));
        if (raw_last) raw_largest = std::max(raw_largest, std::abs(*raw - *raw_last));
        if (++frames == 60) first = *now;
        if (frames == 60 + 8 + 120) after = *now;
        last = now;
        raw_last = raw;
    });
    // More thrust, a shallower path: the touchdown moves on, by less than a kilometre in 2 s.
    EXPECT_GT(after, first);
    EXPECT_LT(after - first, 1000);
    EXPECT_LT(largest, 10);
    EXPECT_LT(largest, raw_largest / 2);
}

// The display's range: the aim point in it from the first frame of every
// challenge, 20 km in cruise, down to 1.5 km in the flare, and easing from
// one to the other rather than jumping.
TEST(ApproachWatch, DisplayRangeFollowsTheFlight) {
    for (const Challenge& c : CHALLENGES) {
        SCOPED_TRACE(c.name);
        const Flight f = rules_only_flight(MIN_TARGET_ALTITUDE, &c);
        const Plane& p = *f.plane;
        const double range = watch_of(p).range;
        const double aim = aim_point(c.airport);
        EXPECT_GT(aim, p.position);
        EXPECT_LT(aim - p.position, range);
    }
    Plane cruise(960);
    cruise.position = 20000;
    cruise.altitude = 3000;
    EXPECT_EQ(vsd_range_wanted(cruise), VSD_LONGEST_RANGE);
    Plane flare(960);
    flare.position = aim_point(2) + 100;
    flare.altitude = 8;
    EXPECT_EQ(vsd_range_wanted(flare), VSD_SHORTEST_RANGE);
    // From cruise to the flare the range eases by ratios: after a tenth of a
    // second, 1 - e^(-0.1/2) of the way from 20 km to 1.5 km, as a ratio.
    ApproachWatch watch = watch_of(cruise);
    watch.frame = 1;
    watch_approach(watch, flare, 0.1, 2);
    EXPECT_NEAR(watch.range, 20000 * std::pow(1500.0 / 20000, 1 - std::exp(-0.1 / 2)), 1);
    // A frame that does not follow the last (a new flight) starts afresh.
    watch_approach(watch, flare, 0.1, 1);
    EXPECT_EQ(watch.range, VSD_SHORTEST_RANGE);
}

}  // namespace
