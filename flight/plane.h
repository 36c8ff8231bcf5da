#pragma once

#include <array>
#include <cstddef>
#include <optional>

// The rules of the flight step that wreck the aircraft, in the order the step tests them.
enum class CrashRule { hard_landing, tail_strike, overspeed };
inline constexpr std::size_t CRASH_RULES = 3;

// A crash rule that fired: the quantity it tests and the limit that quantity passed.
struct CrashCause {
    double value;
    double limit;
};

// What the last flight step met on its way, for accounts of a flight.
struct StepEvents {
    // The vertical speed the hard-landing rule tested, when the step put the aircraft back on the ground.
    std::optional<double> contact_vertical_speed;                // m/s
    double tested_pitch = 0;                                     // degrees, before the limits on the ground
    std::array<std::optional<CrashCause>, CRASH_RULES> crashes;  // by CrashRule
};

// Angle of attack (degrees, either sign) past which the lift falls away, and
// past which it is gone.
inline constexpr double STALL_ANGLE = 15;
inline constexpr double NO_LIFT_ANGLE = 20;

// The one aircraft of the game: state, controls, fixed parameters, fuel
// and the crash flag, with the operations of its physics. Its pictures
// belong to the drawing (AircraftPictures).
// Angles are in degrees, everything else in SI units.
struct Plane {
    explicit Plane(double window_width);

    // Screen place of the sprite's box, in pixels.
    double x;
    double y = 0;

    // State in the world.
    double vertical_speed = 0;
    double horizontal_speed = 0;
    double altitude = 0;
    double position = 0;
    double slope = 0;
    double angle_of_attack = 0;  // between the nose and the path through the air

    // The air's velocity over the ground where the aircraft flies, set before
    // each step by the weather; zero in still air, where the path through the
    // air is the path over the ground and every figure is as without wind.
    double wind_horizontal = 0;  // m/s, positive along the direction of flight
    double wind_vertical = 0;    // m/s, positive up
    double air_slope = 0;        // degrees: the path through the air, which lift and drag follow

    // Controls.
    double pitch = 0;
    double thrust_level = 0;
    bool gear_down = true;
    double flap_deflection = 0;
    bool spoilers = false;
    bool brakes = false;

    // Fixed parameters.
    double height = 18.5;
    double length = 73.9;
    double front_surface = 12.6;
    double wings_surface = 118.8;
    int engines = 2;
    double engine_thrust = 170000;
    double max_speed;
    double critic_match = 0.78;
    double friction_coefficient = 0.02;
    double critical_crash_energy = 1323000;
    double tail_strike_pitch = 7.5;
    double mass_aircraft = 57230;
    double mass_fuel = 11608;
    double thrust_specific_fuel_consumption = 1.8e-05;
    double braking_deceleration = 3.7;

    bool crashed = false;
    StepEvents last_step;

    // Atmosphere and kinematics.
    double mass() const;
    double air_rarefaction_factor() const;
    double air_density() const;
    double match(double speed) const;
    double collinear_speed() const;  // over the ground
    double airspeed_horizontal() const;
    double airspeed_vertical() const;
    double airspeed() const;  // through the air

    // Aerodynamic coefficients.
    double drag_coefficient() const;
    double lift_coefficient() const;
    double wheels_drag() const;

    // Forces in newtons.
    double drag() const;
    double lift() const;
    double thrust() const;
    double weight() const;
    double friction_wheels() const;
    double horizontal_force() const;
    double vertical_force() const;

    // The crash rules, each with its cause when it fires. A touchdown at this
    // vertical speed (negative, sinking) is hard when its energy passes the
    // critical crash energy (J); crash_sink_rate (flight/limits.h) gives
    // that limit as a sink rate.
    std::optional<CrashCause> hard_landing(double touchdown_vertical_speed) const;
    std::optional<CrashCause> tail_strike() const;  // degrees of pitch, on the ground
    std::optional<CrashCause> overspeed() const;    // m/s of airspeed

    // The physics half of a frame's step: advances the aircraft by dt seconds.
    // The game's frame follows it with the sprite's screen y and its drawing.
    void update_physics(double dt);
};
