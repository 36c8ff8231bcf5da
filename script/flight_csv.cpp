/*
 * Formats a frame as CSV text at the end of the caller's string. append_csv_row writes the columns
 * in CSV_HEADER's order, and append_csv_weather may then extend the same row; neither ends the
 * line.
 */
#include "script/flight_csv.h"

#include <cstdio>

#include "flight/plane.h"
#include "world/world.h"

const char* end_name(GameEnd end) {
    switch (end) {
        case GameEnd::crashed: return "crashed";
        case GameEnd::outside_runway: return "outside_runway";
        case GameEnd::success: return "success";
        default: return "";
    }
}

void append_csv_row(std::string& out, long frame, double dt, const Plane& p, const std::array<bool, 3>& met,
                    GameEnd end) {
    char next[32] = "";
    // With no runway distance, next stays empty and so does its column.
    if (const auto d = nearest_runway_distance(p.position)) std::snprintf(next, sizeof next, "%.17g", *d);
    // 13 reals of at most 24 characters each, and short fields between them.
    char row[512];
    const int length = std::snprintf(
        row, sizeof row,
        "%ld,%.17g,%.17g,%.17g,%.17g,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d,%d,%s,%d,%d,%d,%s", frame,
        dt, p.thrust_level, p.pitch, p.flap_deflection, p.gear_down, p.spoilers, p.brakes, p.position, p.altitude,
        p.horizontal_speed, p.vertical_speed, p.slope, p.angle_of_attack, p.mass_fuel, p.crashed, landed_on_airport(p),
        next, met[0], met[1], met[2], end_name(end));
    // snprintf returns the full text's length even when it cuts, so any new column must still fit
    // row.
    out.append(row, static_cast<std::size_t>(length));
}

void append_csv_weather(std::string& out, const Plane& p) {
    // Three reals of at most 24 characters and three commas take 75, plus the terminator.
    char columns[96];
    const int length =
        std::snprintf(columns, sizeof columns, ",%.17g,%.17g,%.17g", p.airspeed(), p.wind_horizontal, p.wind_vertical);
    out.append(columns, static_cast<std::size_t>(length));
}
