// Flies a flight script through the game's own frame, headless, and writes a
// CSV row per frame; optionally renders frames to PNG files.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/asset_dir.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "tools/replay/png_options.h"
#include "tools/replay/script.h"
#include "world/world.h"

namespace {

constexpr int USAGE_STATUS = 2;
constexpr int FAILURE_STATUS = 1;

const char* USAGE = "usage: flightsim-replay [--png DIR] [--every N] [--size WxH] SCRIPT";

const char* end_name(GameEnd end) {
    switch (end) {
        case GameEnd::crashed: return "crashed";
        case GameEnd::outside_runway: return "outside_runway";
        case GameEnd::success: return "success";
        default: return "";
    }
}

void write_header(std::FILE* out) {
    std::fputs("frame,dt,thrust_level,pitch,flap_deflection,gear_down,spoilers,brakes,position,altitude,"
               "horizontal_speed,vertical_speed,slope,angle_of_attack,mass_fuel,crashed,airport,next_runway,"
               "takeoff,altitude_reached,landed,end\n",
               out);
}

void write_row(std::FILE* out, const Game& game) {
    const Plane& p = *game.plane;
    char next[32] = "";
    if (const auto d = nearest_runway_distance(p.position)) std::snprintf(next, sizeof next, "%.17g", *d);
    const auto& met = game.objectives.met;
    std::fprintf(out,
                 "%ld,%.17g,%.17g,%.17g,%.17g,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d,%d,%s,%d,%d,%d,%s\n",
                 game.frame, game.dt, p.thrust_level, p.pitch, p.flap_deflection, p.gear_down, p.spoilers,
                 p.brakes, p.position, p.altitude, p.horizontal_speed, p.vertical_speed, p.slope,
                 p.angle_of_attack, p.mass_fuel, p.crashed, landed_on_airport(p), next, met[0], met[1], met[2],
                 end_name(game.end));
}

void save_frame(const Game& game, const std::string& dir) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", game.frame);
    const std::string path = (std::filesystem::path(dir) / name).string();
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(game.canvas.frame, SDL_PIXELFORMAT_RGB24, 0);
    const bool saved = opaque && IMG_SavePNG(opaque, path.c_str()) == 0;
    if (opaque) SDL_FreeSurface(opaque);
    if (!saved) throw std::runtime_error("cannot write \"" + path + "\": " + SDL_GetError());
}

// The folder for the pictures: made when missing, and it must take files.
std::string prepare_png_dir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(dir, error);
    const fs::path absolute = fs::absolute(dir, error);
    const fs::path probe = absolute / ".flightsim-replay-probe";
    std::ofstream test(probe);
    if (!fs::is_directory(absolute) || !test)
        throw UsageError("cannot write pictures into \"" + dir + "\"");
    test.close();
    fs::remove(probe, error);
    return absolute.string();
}

int replay(const ReplayOptions& options) {
    FlightScript script;
    {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (options.script != "-") {
            file.open(options.script);
            if (!file) {
                std::fprintf(stderr, "%s: cannot open the flight script\n", options.script.c_str());
                return USAGE_STATUS;
            }
            in = &file;
        }
        try {
            script = parse_script(*in);
        } catch (const ScriptError& error) {
            std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), error.line, error.what());
            return USAGE_STATUS;
        }
        if (in->bad()) {
            std::fprintf(stderr, "%s: cannot read the flight script\n", options.script.c_str());
            return USAGE_STATUS;
        }
    }

    std::string png_dir;
    if (options.png_dir) png_dir = prepare_png_dir(*options.png_dir);

    StartOptions start;
    start.draw = options.png_dir.has_value();
    start.W = options.width;
    start.H = options.height;
    start.seed = script.seed;
    enter_asset_dir();
    const auto game = start_headless(start);
    // A scripted target replaces the drawn one; the draw still happens, so a
    // seeded flight's clouds do not depend on whether a target is given.
    if (script.target) game->objectives = make_objectives(*script.target);

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    write_header(stdout);
    const std::vector<WindowEvent> no_events;
    bool running = true;
    for (const ScriptSegment& segment : script.segments) {
        for (long n = 0; n < segment.frames && running; ++n) {
            running = run_frame(*game, segment.dt_ms, segment.keys, no_events) == FrameResult::running;
            write_row(stdout, *game);
            if (options.png_dir && (!running || game->frame % options.every == 0)) save_frame(*game, png_dir);
        }
        if (!running) break;
    }
    // The last frame is always pictured.
    if (options.png_dir && running && game->frame > 0 && game->frame % options.every != 0) save_frame(*game, png_dir);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int status;
    try {
        status = replay(parse_options(argc, argv));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "flightsim-replay: %s\n%s\n", error.what(), USAGE);
        status = USAGE_STATUS;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim-replay: %s\n", error.what());
        status = FAILURE_STATUS;
    }
    shut_down_graphics();
    return status;
}
