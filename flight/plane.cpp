/*
 * Advances the aircraft by one time step, summing thrust, drag, lift, weight and wheel friction
 * from its current state and integrating the result. The force methods are const and build on one
 * another, from air density and coefficients up to the two force sums, so each call reflects the
 * fields as they stand at that moment. Angle of attack and air slope are stored fields that the
 * step refreshes before asking for forces; another caller must set them first. The crash rules
 * only report a cause, and the step records it.
 */
#include "flight/plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flight/constants.h"

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

}  // namespace

Plane::Plane(double window_width) : x(window_width / 4), max_speed(0.92 * speed_sound) {}

double Plane::mass() const { return mass_aircraft + mass_fuel; }

// Is 1 at altitude 0 and about 0.39 at 10000 m. It scales both density and thrust, so lift, drag
// and engine power fade together in a climb.
double Plane::air_rarefaction_factor() const { return std::exp(-9.33e-05 * altitude); }

double Plane::air_density() const { return air_density_sea_level * air_rarefaction_factor(); }

double Plane::match(double speed) const { return speed / speed_sound; }

double Plane::collinear_speed() const {
    return std::sqrt(horizontal_speed * horizontal_speed + vertical_speed * vertical_speed);
}

// In still air the wind is +0, and x - 0 is x to the last bit: every figure
// below is then exactly the figure worked from the ground speeds.
double Plane::airspeed_horizontal() const { return horizontal_speed - wind_horizontal; }

double Plane::airspeed_vertical() const { return vertical_speed - wind_vertical; }

double Plane::airspeed() const {
    const double u = airspeed_horizontal();
    const double w = airspeed_vertical();
    return std::sqrt(u * u + w * w);
}

double Plane::drag_coefficient() const {
    const double d = flap_deflection;
    const double cdrag_min = 0.012 * (7.867 - 0.377 * d + 0.046 * d * d - 0.000688 * d * d * d);
    const double a = 0.02 * angle_of_attack;
    const double cdrag = cdrag_min + a * a;
    const double m = match(airspeed());
    // The divisor shrinks toward zero at Mach 1. At 0.78 it multiplies drag by about 1.6, and the
    // formula below starts from that same value, so drag has no jump there.
    if (m < critic_match) return cdrag / std::sqrt(1 - m * m);
    // Past the critical Mach number drag grows linearly; the constant root
    // keeps the square root real at any speed.
    return 15 * cdrag * (m - critic_match) + cdrag / std::sqrt(1 - critic_match * critic_match);
}

double Plane::lift_coefficient() const {
    const double d = flap_deflection;
    const double clift_max = 0.317 * (3.702 + 0.159 * d - 0.00317 * d * d + 2.15e-05 * d * d * d) - 0.2;
    const double a = std::abs(angle_of_attack);
    double clift;
    // The coefficient rises in proportion to the angle up to 15 degrees, then declines: 18 degrees
    // gives 1 - 3/15 = 0.8 of the maximum. Just under 20 degrees two thirds remain, and from 20 on
    // nothing.
    if (a < STALL_ANGLE)
        clift = (a / STALL_ANGLE) * clift_max;
    else if (a < NO_LIFT_ANGLE)
        clift = (1 - (a - STALL_ANGLE) / STALL_ANGLE) * clift_max;
    else
        clift = 0;  // stall

    const double m = match(airspeed_horizontal());
    // With a critical value of 0.78 this is 0.835. The coefficient gains 0.0055 up to here, then
    // loses 0.8 per unit of Mach, and the pieces meet at both borders.
    const double m_d = critic_match + (1 - critic_match) / 4;
    if (m <= critic_match) return clift;
    if (m <= m_d) return clift + 0.1 * (m - critic_match);
    return clift + 0.1 * (m_d - critic_match) - 0.8 * (m - m_d);
}

double Plane::wheels_drag() const { return gear_down ? 1.333 : 1.0; }

double Plane::drag() const {
    const double alpha = radians(angle_of_attack);
    const double drag_surface = front_surface * std::cos(alpha) + wings_surface * std::sin(alpha);
    const double spoilers_drag_factor = spoilers ? 2.5 : 1.0;
    const double v = airspeed();
    return wheels_drag() * 0.5 * air_density() * drag_coefficient() * drag_surface * v * v * spoilers_drag_factor;
}

double Plane::lift() const {
    const double alpha = radians(angle_of_attack);
    const double lift_surface = front_surface * std::sin(alpha) + wings_surface * std::cos(alpha);
    const double spoilers_lift_factor = spoilers ? 0.5 : 1.0;
    return 0.5 * air_density() * lift_coefficient() * lift_surface * airspeed_horizontal() * airspeed_horizontal() *
           spoilers_lift_factor;
}

// A negative level gives reverse thrust. Full level at altitude 0 gives 2 * 170000 = 340000 N.
double Plane::thrust() const { return thrust_level * engines * engine_thrust * air_rarefaction_factor(); }

double Plane::weight() const { return mass() * gravitation; }

double Plane::friction_wheels() const {
    // Only a wheel rolling forward has friction to overcome.
    if (gear_down && altitude == 0 && horizontal_speed > 0) return friction_coefficient * weight();
    return 0;
}

double Plane::horizontal_force() const {
    const double theta = radians(pitch);
    const double gamma = radians(air_slope);
    return std::cos(theta) * thrust() - std::cos(gamma) * drag() - std::sin(theta) * lift() - friction_wheels();
}

double Plane::vertical_force() const {
    const double theta = radians(pitch);
    const double gamma = radians(air_slope);
    return std::sin(theta) * thrust() - std::sin(gamma) * drag() + std::cos(theta) * lift() - weight();
}

std::optional<CrashCause> Plane::hard_landing(double touchdown_vertical_speed) const {
    const double v = touchdown_vertical_speed;
    const double kinetic_energy = 0.5 * mass() * v * v;
    if (kinetic_energy > critical_crash_energy) return CrashCause{kinetic_energy, critical_crash_energy};
    return std::nullopt;
}

std::optional<CrashCause> Plane::tail_strike() const {
    if (altitude == 0 && pitch > tail_strike_pitch) return CrashCause{pitch, tail_strike_pitch};
    return std::nullopt;
}

std::optional<CrashCause> Plane::overspeed() const {
    const double speed = airspeed();
    if (speed > max_speed) return CrashCause{speed, max_speed};
    return std::nullopt;
}

void Plane::update_physics(double dt) {
    last_step = StepEvents{};
    // Every rule that fires wrecks the aircraft and is kept as a cause.
    const auto test = [this](CrashRule rule, std::optional<CrashCause> cause) {
        if (!cause) return;
        crashed = true;
        last_step.crashes[static_cast<std::size_t>(rule)] = cause;
    };
    const double entry_altitude = altitude;
    const double entry_horizontal_speed = horizontal_speed;

    // Reverse thrust burns fuel too, by the size of the thrust.
    const double fuel_consumption = thrust_specific_fuel_consumption * std::abs(thrust()) * dt;
    mass_fuel -= fuel_consumption;
    // Done before the forces are worked out, so an empty tank already gives no thrust in this
    // step, and the mass never falls below the empty aircraft's.
    if (mass_fuel <= 0) {
        mass_fuel = 0;
        thrust_level = 0;
    }

    // The ratios are within [-1, 1]; the clamps only guard the last bit.
    const double speed = collinear_speed();
    slope = speed > 0 ? degrees(std::asin(std::clamp(vertical_speed / speed, -1.0, 1.0))) : 0;
    const double air_speed = airspeed();
    air_slope = air_speed > 0 ? degrees(std::asin(std::clamp(airspeed_vertical() / air_speed, -1.0, 1.0))) : 0;
    // A pitch of 5 degrees on a path sinking at 3 degrees gives 8. Lift and drag below read this
    // field, so it must be set first.
    angle_of_attack = pitch - air_slope;

    // Both accelerations are taken before either speed changes, because drag depends on both
    // speeds.
    double horizontal_acceleration = horizontal_force() / mass();
    const double vertical_acceleration = vertical_force() / mass();

    // Braking opposes the motion in either direction and adds nothing at exactly zero speed.
    if (brakes && entry_altitude == 0) {
        if (entry_horizontal_speed > 0)
            horizontal_acceleration -= braking_deceleration;
        else if (entry_horizontal_speed < 0)
            horizontal_acceleration += braking_deceleration;
    }

    horizontal_speed += horizontal_acceleration * dt;
    vertical_speed += vertical_acceleration * dt;
    // Position and altitude use the speeds just updated, not those from the start of the step.
    position += horizontal_speed * dt;
    altitude += vertical_speed * dt;

    // Touchdown: a hard one wrecks the aircraft.
    if (altitude < 0 && vertical_speed < 0) {
        last_step.contact_vertical_speed = vertical_speed;
        test(CrashRule::hard_landing, hard_landing(vertical_speed));
        // The landing test needs the sinking speed, so it comes before these resets. The exact
        // zero matters: the tail strike test, wheel friction and brakes compare altitude with 0.
        altitude = 0;
        vertical_speed = 0;
    }
    last_step.tested_pitch = pitch;
    test(CrashRule::tail_strike, tail_strike());
    test(CrashRule::overspeed, overspeed());

    // The pitch is limited only after the tail strike test, which could otherwise never fire.
    if (altitude == 0 && pitch < 0) pitch = 0;
    if (altitude == 0 && pitch > tail_strike_pitch) pitch = tail_strike_pitch;
}
