/*
 * Runs one frame of a flight and reports what happened in it. step_flight moves the scene with the
 * speeds left by the previous step, then takes window events, controls, wind and physics, and
 * judges the result last. The clouds live in the frame of the moving air, so advance_scene and
 * view_in_the_air both subtract the same drift from the view's positions. The plane must have been
 * made before any of this runs.
 */
#include "core/flight_step.h"

#include <cstddef>

#include "weather/wind_profile.h"
#include "world/world.h"

void advance_scene(Flight& f, double horizontal_speed, double vertical_speed, double dt) {
    View& view = f.view;
    const Plane& plane = *f.plane;
    // The clouds ride the wind above the surface layer, where nearly all of
    // them float (a headwind blows them back, toward the smaller positions).
    // They are kept where they are in the air: spawned and dropped against
    // the view moved into the air's frame.
    if (f.weather) f.cloud_drift += steady_wind(f.weather->settings, SURFACE_LAYER_TOP) * dt;
    // With a drift of -50, a right edge at 1000 on the ground is 1050 in the air. Leaving out the
    // drift would spawn clouds in the wrong place as the wind adds up.
    spawn_clouds(f.clouds, f.random, f.frame, view.position_range_screen.second - f.cloud_drift,
                 view.altitude_range_screen.second);
    // The rows below scroll by this same change, which keeps the ground in step with the view.
    // Clouds are dropped only after the shift, against the new left edge.
    f.positional_change = shift_view_horizontally(view, horizontal_speed, dt);
    discard_clouds(f.clouds, view.position_range_screen.first - f.cloud_drift, f.sizes.cloud_width,
                   view.pixel_to_length);
    shift_view_vertically(view, plane.y, vertical_speed, dt);

    scroll_landscape(f.landscape, f.positional_change, view.pixel_to_length);
    const CityZones zones =
        city_zones(plane.position, view.position_range_screen.second, f.city.tile_width * view.pixel_to_length);
    scroll_city(f.city, f.positional_change, view.pixel_to_length, zones, f.W);
}

bool objectives_met(Objectives& objectives, const Plane& plane) {
    bool all_met = true;
    // The check stands before the && so that it runs even after an earlier objective failed;
    // swapped, that objective would miss its chance to latch in this frame.
    for (int k = objectives.first_shown; k < 3; ++k) all_met = check_objective(objectives, k, plane) && all_met;
    for (int k = 0; k < objectives.first_shown; ++k)
        all_met = objectives.conditions[static_cast<std::size_t>(k)](plane) && all_met;
    return all_met;
}

std::optional<Touchdown> touchdown_of(const Plane& plane, double altitude_before) {
    const StepEvents& step = plane.last_step;
    // Rolling along the ground starts from altitude 0 and so is no new touchdown. A broken gear
    // counts whatever the altitudes were.
    const bool landed = altitude_before > 0 && plane.altitude == 0;
    const bool broke_gear = step.crashes[static_cast<std::size_t>(CrashRule::hard_landing)].has_value();
    if (!(landed || broke_gear) || !step.contact_vertical_speed) return std::nullopt;
    return Touchdown{plane.position, landed_on_airport(plane), *step.contact_vertical_speed, step.tested_pitch,
                     plane.horizontal_speed};
}

FlightStep step_flight(Flight& f, int dt_ms, const HeldKeys& keys, const std::vector<WindowEvent>& events) {
    FlightStep step;
    Plane& plane = *f.plane;
    // 16 ms becomes 0.016 s; the total flown stays in whole milliseconds, so it gathers no
    // rounding error.
    f.dt = dt_ms / 1000.0;
    f.frame += 1;
    f.flown_ms += dt_ms;

    if (f.scene) advance_scene(f, plane.horizontal_speed, plane.vertical_speed, f.dt);

    for (const WindowEvent& event : events) {
        if (event.kind == WindowEvent::Kind::close) {
            step.closed = true;
            // The frame has already been counted and the scene moved, but no control, physics or
            // end check runs.
            return step;
        }
        // A minimised window has nothing to draw into.
        if (event.kind != WindowEvent::Kind::resize || event.w <= 0 || event.h <= 0) continue;
        configure_flight_view(f, event.w, event.h);
        step.resized = true;
    }

    apply_controls(plane, keys, f.frame, f.last_frame);

    // Both must be taken before the physics changes the plane: the shadow and the touchdown test
    // need the old state.
    step.before = {plane.x, plane.length, plane.pitch};
    const double altitude_before = plane.altitude;
    if (f.weather) blow_on(*f.weather, plane, f.dt);
    plane.update_physics(f.dt);
    if (f.scene) plane.y = aircraft_screen_y(f.view, plane.altitude);
    step.touchdown = touchdown_of(plane, altitude_before);
    if (f.weather && f.weather->settings.microburst) observe_shear(f.shear, *f.weather->settings.microburst, plane);

    step.end_check = end_check(plane);
    step.all_met = objectives_met(f.objectives, plane);
    // At most one end a flight: a crash wins over the ground outside the
    // runways, and either over a success.
    if (f.end == GameEnd::none) {
        f.end = step.end_check != GameEnd::none ? step.end_check : step.all_met ? GameEnd::success : GameEnd::none;
        step.end = f.end;
    }
    return step;
}

// Works on a copy, so the flight's own view stays in ground positions.
View view_in_the_air(const Flight& flight) {
    View air = flight.view;
    air.position_range_screen.first -= flight.cloud_drift;
    air.position_range_screen.second -= flight.cloud_drift;
    return air;
}
