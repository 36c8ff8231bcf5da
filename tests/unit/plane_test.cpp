// The aircraft record, its atmosphere, aerodynamic coefficients and forces.
#include <gtest/gtest.h>

#include <cmath>

#include "flight/constants.h"
#include "flight/plane.h"

namespace {

// Checks the aircraft's derived values against numbers worked out beforehand, from mass and air
// density through the drag and lift coefficients to the forces and their horizontal and vertical
// sums. The tests write the record's fields directly and call its calculations without a flight
// step. Angles and slopes are therefore not brought into line with the speeds, and a test that
// needs them consistent must set them itself. Coefficients are mostly read with the aircraft
// otherwise at rest, so that one influence shows at a time.
constexpr double WINDOW_WIDTH = 960;

// The aircraft as created: at rest on the ground, full tank, gear down.
Plane fresh_plane() { return Plane(WINDOW_WIDTH); }

// Flying horizontally at the given speed, with the given angle of attack.
Plane level_flight(double speed, double angle_of_attack) {
    Plane p = fresh_plane();
    // Altitude stays 0 and the gear stays down, so the air has its full density of 1.225 and the
    // gear's drag counts unless a test retracts it.
    p.horizontal_speed = speed;
    p.angle_of_attack = angle_of_attack;
    // On a level path the nose points above the path by exactly the angle of attack, so both
    // fields must hold the same angle. Setting one does not update the other.
    p.pitch = angle_of_attack;
    return p;
}

TEST(PlaneRecord, FreshRecord) {
    const Plane p = fresh_plane();
    // The empty mass of 57230 kg plus 11608 kg of fuel.
    EXPECT_DOUBLE_EQ(p.mass(), 68838);
    EXPECT_EQ(p.collinear_speed(), 0);
    EXPECT_DOUBLE_EQ(p.air_density(), 1.225);
    // This is Mach 0.92 with sound at 340.3 m/s: 0.92 * 340.3 = 313.076.
    EXPECT_DOUBLE_EQ(p.max_speed, 313.076);
    EXPECT_DOUBLE_EQ(p.x, 240);
    EXPECT_EQ(p.altitude, 0);
    EXPECT_EQ(p.position, 0);
    EXPECT_TRUE(p.gear_down);
    EXPECT_FALSE(p.crashed);
}

TEST(PlaneRecord, EmptyTankMass) {
    Plane p = fresh_plane();
    p.mass_fuel = 0;
    EXPECT_DOUBLE_EQ(p.mass(), 57230);
}

TEST(PlaneRecord, AirThinsWithAltitude) {
    struct Case {
        double altitude;
        double factor;
    };
    // The factor falls exponentially, exp(-altitude / 10718.1): the last row is one such length,
    // giving 1/e, and 7429.2 m is that length times ln 2, giving one half. The factors are listed
    // to five decimals, which sets the tolerance below.
    const Case cases[] = {
        {0, 1}, {1000, 0.91092}, {3000, 0.75586}, {7429.2, 0.5}, {10718.1, 0.36788},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        Plane p = fresh_plane();
        p.altitude = c.altitude;
        EXPECT_NEAR(p.air_rarefaction_factor(), c.factor, 5e-6);
        EXPECT_NEAR(p.air_density(), 1.225 * c.factor, 1e-5);
    }
}

TEST(PlaneRecord, MachNumberKeepsTheSign) {
    const Plane p = fresh_plane();
    EXPECT_DOUBLE_EQ(p.match(340.3), 1);
    EXPECT_DOUBLE_EQ(p.match(-170.15), -0.5);
}

TEST(PlaneRecord, CollinearSpeedIsTheMagnitude) {
    Plane p = fresh_plane();
    p.horizontal_speed = -3;
    p.vertical_speed = 4;
    EXPECT_DOUBLE_EQ(p.collinear_speed(), 5);
}

// The base values at rest: drag at zero angle of attack is the minimum drag,
// lift at 15 degrees is the maximum lift.
TEST(Coefficients, BaseValuesByFlapAngle) {
    struct Case {
        double flaps;
        double drag_min;
        double lift_max;
    };
    const Case cases[] = {
        {0, 0.094404, 0.973534},   {10, 0.096108, 1.3838905}, {20, 0.158676, 1.634162},
        {30, 0.232572, 1.7652415}, {40, 0.26826, 1.818022},   {50, 0.216204, 1.8333965},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flaps);
        Plane p = fresh_plane();
        p.flap_deflection = c.flaps;
        p.angle_of_attack = 0;
        EXPECT_NEAR(p.drag_coefficient(), c.drag_min, 1e-9);
        EXPECT_EQ(p.lift_coefficient(), 0);
        p.angle_of_attack = 15;
        EXPECT_NEAR(p.lift_coefficient(), c.lift_max, 1e-9);
    }
}

TEST(Coefficients, MinimumDragHasALocalMinimumAndMaximum) {
    auto drag_min = [](double flaps) {
        // A new aircraft has zero angle of attack and no speed, so its drag coefficient is the
        // minimum drag for the flap angle alone.
        Plane p = fresh_plane();
        p.flap_deflection = flaps;
        return p.drag_coefficient();
    };
    EXPECT_NEAR(drag_min(4.565), 0.08447, 5e-6);
    // A lower value on both sides of a point would disprove the minimum; together the two
    // comparisons pin the dip between 4 and 5 degrees. The peak near 40 degrees is bracketed the
    // same way.
    EXPECT_LT(drag_min(4.565), drag_min(4.0));
    EXPECT_LT(drag_min(4.565), drag_min(5.0));
    EXPECT_NEAR(drag_min(40.008), 0.26826, 5e-6);
    EXPECT_GT(drag_min(40.008), drag_min(39.5));
    EXPECT_GT(drag_min(40.008), drag_min(40.5));
    // Full flaps give less minimum drag than 40 degrees.
    EXPECT_LT(drag_min(50), drag_min(40));
}

TEST(Coefficients, LiftByAngleOfAttackBothSigns) {
    const double lift_max = 0.973534;
    struct Case {
        double angle;
        double lift;
    };
    // Lift grows in proportion up to 15 degrees, then falls at the same rate: 17 degrees gives 1 -
    // 2/15 = 13/15 of the maximum. Just before 20 degrees about two thirds remain, and at 20 it
    // drops straight to zero.
    const Case cases[] = {
        {0, 0},
        {7.5, lift_max / 2},
        {14.999, lift_max * 14.999 / 15},
        {15, lift_max},
        {17, lift_max * 13 / 15},
        {19.999, lift_max * (1 - 4.999 / 15)},
        {20, 0},
        {35, 0},
        {90, 0},
    };
    for (const auto& c : cases) {
        for (double sign : {1.0, -1.0}) {
            SCOPED_TRACE(sign * c.angle);
            Plane p = fresh_plane();
            p.angle_of_attack = sign * c.angle;
            // The coefficient is the same for both signs of the angle, so a negative angle also
            // yields positive lift.
            EXPECT_NEAR(p.lift_coefficient(), c.lift, 1e-6);
        }
    }
}

TEST(Coefficients, DragIsSymmetricInAngleOfAttack) {
    Plane up = fresh_plane();
    Plane down = fresh_plane();
    up.angle_of_attack = 10;
    down.angle_of_attack = -10;
    EXPECT_DOUBLE_EQ(up.drag_coefficient(), down.drag_coefficient());
    EXPECT_DOUBLE_EQ(up.drag_coefficient(), 0.094404 + 0.04);
}

// The lift's Mach term follows the signed horizontal speed alone.
TEST(Coefficients, LiftMachTermByHorizontalSpeed) {
    struct Case {
        double mach;
        double added;
    };
    // Above Mach 0.78 the term rises by 0.1 per Mach, so 0.835 adds 0.055 * 0.1 = 0.0055. From
    // there it falls by 0.8 per Mach, crossing zero at 0.841875 and reaching -0.078125 * 0.8 =
    // -0.0625 at 0.92. Backward flight gets nothing, however fast.
    const Case cases[] = {
        {0.5, 0}, {0.78, 0}, {0.80, 0.002}, {0.835, 0.0055}, {0.841875, 0}, {0.92, -0.0625}, {-0.80, 0}, {-0.95, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mach);
        Plane p = fresh_plane();
        p.angle_of_attack = 15;
        p.horizontal_speed = c.mach * speed_sound;
        // At 15 degrees with flaps in, the coefficient without the Mach term is 0.973534, so the
        // difference is the term itself.
        EXPECT_NEAR(p.lift_coefficient() - 0.973534, c.added, 1e-9);
    }
    // A climb or fall adds nothing: the vertical speed plays no part.
    Plane p = fresh_plane();
    p.vertical_speed = 0.9 * speed_sound;
    EXPECT_EQ(p.lift_coefficient(), 0);
}

// The drag's Mach factor follows the magnitude of the whole velocity.
TEST(Coefficients, DragMachFactorByCollinearSpeed) {
    struct Case {
        double horizontal_mach;
        double vertical_mach;
        double factor;
    };
    // Up to Mach 0.78 the factor is 1 / sqrt(1 - M * M), which gives 1 / 0.8 = 1.25 at 0.6. Beyond
    // that it continues from 1.5980069 with 15 per Mach, so 0.92 adds 0.14 * 15 = 2.1. The third
    // row combines 0.36 and 0.48 into 0.6.
    const Case cases[] = {
        {0.6, 0, 1.25},
        {0, -0.6, 1.25},
        {-0.36, 0.48, 1.25},
        {0.78, 0, 1.5980069},
        {0.7800001, 0, 1.5980069 + 15 * 1e-7},
        {0.7799999, 0, 1.5980069},
        {0.92, 0, 3.6980069},
        {1.2, 0, 1.5980069 + 15 * 0.42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horizontal_mach);
        SCOPED_TRACE(c.vertical_mach);
        Plane p = fresh_plane();
        p.horizontal_speed = c.horizontal_mach * speed_sound;
        p.vertical_speed = c.vertical_mach * speed_sound;
        // Dividing by the minimum drag with flaps in leaves only the Mach factor.
        EXPECT_NEAR(p.drag_coefficient() / 0.094404, c.factor, 2e-6);
    }
}

TEST(Coefficients, GearDragFactor) {
    Plane p = fresh_plane();
    EXPECT_EQ(p.wheels_drag(), 1.333);
    p.altitude = 3000;
    EXPECT_EQ(p.wheels_drag(), 1.333);
    p.gear_down = false;
    EXPECT_EQ(p.wheels_drag(), 1);
}

TEST(Forces, AtRestOnlyThrustAndWeight) {
    struct Case {
        double thrust_level;
        double pitch;
        double horizontal;
        double vertical;
    };
    // The full-tank mass of 68838 kg times 9.81.
    const double weight = 675300.78;
    const double t = 340000;
    // Five degrees in radians; the reverse thrust row scales it to three degrees.
    const double five = 5 * std::acos(-1.0) / 180;
    // Thrust acts along the nose, so reverse thrust with the nose up pulls backwards and also
    // down, adding to the weight.
    const Case cases[] = {
        {0, 0, 0, -weight},
        {1, 0, t, -weight},
        {1, 5, std::cos(five) * t, std::sin(five) * t - weight},
        {-1, 3, -std::cos(3 * five / 5) * t, -std::sin(3 * five / 5) * t - weight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thrust_level);
        SCOPED_TRACE(c.pitch);
        Plane p = fresh_plane();
        p.thrust_level = c.thrust_level;
        p.pitch = c.pitch;
        p.angle_of_attack = c.pitch;
        EXPECT_EQ(p.drag(), 0);
        EXPECT_EQ(p.lift(), 0);
        EXPECT_EQ(p.friction_wheels(), 0);
        EXPECT_NEAR(p.thrust(), c.thrust_level * t, 1e-6);
        EXPECT_NEAR(p.horizontal_force(), c.horizontal, 1e-6);
        EXPECT_NEAR(p.vertical_force(), c.vertical, 1e-6);
    }
}

TEST(Forces, ThrustFallsWithAltitude) {
    Plane p = fresh_plane();
    p.thrust_level = 1;
    p.altitude = 3000;
    // Thrust shrinks by the same factor as the air density: 340000 * 0.75586 at 3000 m.
    EXPECT_NEAR(p.thrust(), 256992.17, 0.01);
}

TEST(Forces, WheelFrictionOnlyRollingForwardOnTheGroundWithGearDown) {
    struct Case {
        const char* name;
        double speed;
        double altitude;
        bool gear_down;
        double friction;
    };
    const Case cases[] = {
        {"rolling forward", 10, 0, true, 13506.0156}, {"standing", 0, 0, true, 0},
        {"rolling backwards", -10, 0, true, 0},       {"gear up", 10, 0, false, 0},
        {"in the air", 10, 0.001, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plane p = fresh_plane();
        p.horizontal_speed = c.speed;
        p.altitude = c.altitude;
        p.gear_down = c.gear_down;
        EXPECT_NEAR(p.friction_wheels(), c.friction, 1e-4);
    }
    Plane p = fresh_plane();
    p.horizontal_speed = 10;
    // Friction is 0.02 of the weight, so per kilogram it is 0.02 * 9.81 = 0.1962.
    EXPECT_NEAR(p.friction_wheels() / p.mass(), 0.1962, 1e-12);
}

TEST(Forces, DragInLevelFlightAt100) {
    struct Case {
        bool gear_down;
        bool spoilers;
        double drag;
    };
    // The gear multiplies the drag by 1.333 and the spoilers multiply it again by 2.5: 10160.33 *
    // 2.5 = 25400.83.
    const Case cases[] = {
        {false, false, 7622.15},
        {true, false, 10160.33},
        {true, true, 25400.83},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gear_down);
        SCOPED_TRACE(c.spoilers);
        Plane p = level_flight(100, 0);
        p.gear_down = c.gear_down;
        p.spoilers = c.spoilers;
        EXPECT_NEAR(p.drag(), c.drag, 0.01);
    }
}

TEST(Forces, LiftInLevelFlightAt100) {
    Plane p = level_flight(100, 5);
    EXPECT_NEAR(p.lift(), 237414.87, 0.01);
    p.spoilers = true;
    EXPECT_NEAR(p.lift(), 237414.87 / 2, 0.01);
    // The gear does not change lift.
    p.gear_down = false;
    EXPECT_NEAR(p.lift(), 237414.87 / 2, 0.01);
}

// Below an angle of attack of -6.0542 degrees the drag area turns negative,
// and so does the drag; the lift area turns at -83.9458 degrees.
TEST(Forces, DragAndLiftAreasChangeSign) {
    struct Case {
        double angle;
        bool drag_positive;
    };
    const Case cases[] = {{-6.05, true}, {-6.06, false}, {-30, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Plane p = level_flight(100, c.angle);
        EXPECT_EQ(p.drag() > 0, c.drag_positive);
    }
    // Past the stall the lift coefficient is 0, so look at a Mach term that
    // gives lift at any angle.
    Plane p = fresh_plane();
    // Mach 0.80 adds 0.002 to a lift coefficient that is otherwise zero at this angle. The
    // coefficient is then positive on both sides, and the sign of the lift shows the sign of the
    // area.
    p.horizontal_speed = 0.80 * speed_sound;
    p.angle_of_attack = -83.94;
    EXPECT_GT(p.lift(), 0);
    p.angle_of_attack = -83.95;
    EXPECT_LT(p.lift(), 0);
}

TEST(Forces, VerticalFallHasDragButNoLift) {
    Plane p = fresh_plane();
    p.altitude = 500;
    p.vertical_speed = -50;
    p.slope = -90;
    p.air_slope = -90;  // still air
    p.angle_of_attack = 90;
    // At 90 degrees the wing is past the stall, and with no horizontal speed there is no Mach term
    // either, so the lift is exactly zero.
    EXPECT_EQ(p.lift(), 0);
    EXPECT_GT(p.drag(), 0);
    // Drag against a fall pushes up.
    EXPECT_GT(p.vertical_force(), -p.weight());
    // The cosine of a right angle is not exactly zero in floating point, so a tiny share of the
    // drag remains.
    EXPECT_NEAR(p.horizontal_force(), 0, 1e-9);
}

// Lift acts across the body axis, drag along the flight path: climbing at
// 150 m/s and 20 m/s up (slope 7.5946 degrees) with the nose at 12 degrees.
TEST(Forces, ResultantsProjectEachForceOnItsOwnAxis) {
    Plane p = fresh_plane();
    p.altitude = 1000;
    p.horizontal_speed = 150;
    p.vertical_speed = 20;
    p.slope = std::asin(20 / p.collinear_speed()) * 180 / std::acos(-1.0);
    p.air_slope = p.slope;  // still air
    p.pitch = 12;
    // The nose stands 12 - 7.5946 = 4.4054 degrees above the path. Lift and drag thus have
    // different axes, and swapping them would change both sums.
    p.angle_of_attack = p.pitch - p.slope;
    p.thrust_level = 0.7;
    EXPECT_NEAR(p.horizontal_force(), 81181.79, 0.01);
    EXPECT_NEAR(p.vertical_force(), -216537.69, 0.01);
}

// Full thrust, pitch 7.5 on the ground: the speed above which the aircraft
// lifts off, by flap angle.
TEST(Forces, LiftOffSpeedByFlaps) {
    struct Case {
        double flaps;
        double speed;
    };
    // The nose-up thrust carries part of the weight, 340000 * sin(7.5 degrees) or about 44400 N,
    // and the wings must supply the rest. A speed 0.01 m/s to either side has to flip the sign of
    // the vertical force.
    const Case cases[] = {{0, 133.69}, {20, 103.18}, {50, 97.42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flaps);
        Plane p = level_flight(0, 7.5);
        p.thrust_level = 1;
        p.flap_deflection = c.flaps;
        p.horizontal_speed = c.speed - 0.01;
        EXPECT_LT(p.vertical_force(), 0);
        p.horizontal_speed = c.speed + 0.01;
        EXPECT_GT(p.vertical_force(), 0);
    }
}

}  // namespace
