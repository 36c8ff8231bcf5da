// Flies a flight script through the game's own frame, headless, and writes a
// CSV row per frame; optionally renders frames to PNG files.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/asset_dir.h"
#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "frame/png_queue.h"
#include "practice/ghost_track.h"
#include "app/playback.h"
#include "app/startup.h"
#include "files/atomic_write.h"
#include "script/flight_csv.h"
#include "script/flight_script.h"
#include "script/printable.h"
#include "script/script_source.h"
#include "sound/sound_track.h"
#include "tools/replay/airports.h"
#include "tools/replay/options.h"
#include "tools/replay/rule_limits.h"
#include "tools/replay/summary.h"
#include "tools/replay/video_cut.h"

namespace {

constexpr int FAILURE_STATUS = 1;

std::string reason(int error) { return error ? std::strerror(error) : "unknown error"; }

// Standard output, checked at every write: a full disk or a closed pipe is
// reported, not ignored.
struct Output {
    std::string line;
    void write(const std::string& text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) fail();
    }
    void finish() {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail();
    }
    [[noreturn]] static void fail() { throw std::runtime_error("cannot write to standard output: " + reason(errno)); }
};

// The picture is written on the queue's thread while the next frame is drawn.
void save_frame(const Game& game, const std::string& dir, PngQueue& pictures) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", game.flight.frame);
    queue_png(pictures, shown_picture(game), (std::filesystem::path(dir) / name).string());
}

// The folder for the pictures: made when missing, and it must take files.
std::string prepare_png_dir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(dir, error);
    const fs::path absolute = fs::absolute(dir, error);
    // A probe of its own, as the pictures are: never a file through a link planted there.
    TemporaryFile probe;
    const bool writable = fs::is_directory(absolute) &&
                          create_temporary(probe, (absolute / "flightsim-replay-probe").string(), 0600) == 0;
    discard_temporary(probe);
    if (!writable) throw UsageError("cannot write pictures into " + in_quotes(dir));
    return absolute.string();
}

int replay(const ReplayOptions& options) {
    ScriptSource source;
    open_script(source, options.script, "flightsim-replay", true);
    const FlightScript& settings = source.settings;

    std::string png_dir;
    if (options.png_dir) png_dir = prepare_png_dir(*options.png_dir);
    // Opened before the folder changes to the images', as its name was meant.
    std::unique_ptr<SoundTrack> track;
    if (options.wav || options.video) track = std::make_unique<SoundTrack>();
    if (options.wav) open_wav(track->wav, std::filesystem::absolute(*options.wav).string());

    const WindowSize size = options.size ? *options.size : settings.window ? *settings.window : DEFAULT_WINDOW_SIZE;
    std::unique_ptr<VideoCut> video;
    if (options.video) {
        video = std::make_unique<VideoCut>(options.from_ms, options.to_ms);
        open_video(video->file, std::filesystem::absolute(*options.video).string(), size.w, size.h, options.lossless);
        track->keep = &video->sound;
    }
    // Read before the folder changes to the images', as its name was meant.
    std::optional<FlightScript> ghost;
    if (options.ghost) {
        try {
            ghost = read_flight_script(*options.ghost);
        } catch (const UnreadableScript& error) {
            std::string message = error.what();
            if (message.starts_with("flightsim: ")) message = "flightsim-replay: " + message.substr(11);
            throw UnreadableScript(message);
        }
    }
    StartOptions start;
    start.draw = options.png_dir || options.video;
    start.W = size.w;
    start.H = size.h;
    start.seed = settings.seed;
    enter_asset_dir();
    const auto game = start_headless(start);
    // A scripted target replaces the drawn one; the draw still happens, so a
    // seeded flight's clouds do not depend on whether a target is given.
    if (settings.target) game->flight.objectives = make_objectives(*settings.target);
    if (settings.start) {
        start_challenge(game->flight, *find_challenge(*settings.start));
    }
    start_weather(game->flight, options.weather.settings ? options.weather.settings : settings.weather);
    if (ghost) game->ghost = ghost_flight(*ghost);
    game->assist = options.assist;
    if (track) game->sound = &track->link;

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    Output out;
    FlightSummary summary;
    LandingTrack landing;
    if (!options.summary) {
        out.line = CSV_HEADER;
        if (game->flight.weather) out.line += CSV_WEATHER_HEADER;
        out.line += '\n';
        out.write(out.line);
    }

    PngQueue pictures;
    std::vector<WindowEvent> events;
    FrameRun run;
    std::optional<WindowSize> resize;
    bool running = true;
    while (running && next_run(source, run, resize)) {
        events.clear();
        if (resize) events.push_back({WindowEvent::Kind::resize, resize->w, resize->h});
        for (std::int64_t n = 0; n < run.frames && running; ++n) {
            if (video) before_video_frame(*video, *game, options.png_dir.has_value(), options.wav.has_value());
            running = run_frame(*game, run.dt_ms, run.keys, events) == FrameResult::running;
            if (game->sound) track_frame(*track, run.dt_ms);
            if (video) after_video_frame(*video, *game, run.dt_ms);
            events.clear();
            if (options.summary) {
                observe_frame(summary, game->flight.frame, game->flight.dt, *game->flight.plane,
                              game->flight.objectives, game->flight.end, game->step.touchdown);
                observe_landing(landing, *game->flight.plane, game->step.touchdown);
            } else {
                out.line.clear();
                append_csv_row(out.line, game->flight.frame, game->flight.dt, *game->flight.plane, game->flight.objectives.met, game->flight.end);
                if (game->flight.weather) append_csv_weather(out.line, *game->flight.plane);
                out.line += '\n';
                out.write(out.line);
            }
            if (options.png_dir && (!running || game->flight.frame % options.every == 0)) save_frame(*game, png_dir, pictures);
        }
    }
    // The last frame is always pictured.
    if (options.png_dir && running && game->flight.frame > 0 && game->flight.frame % options.every != 0) save_frame(*game, png_dir, pictures);
    finish_png_queue(pictures);
    if (options.summary) {
        out.write(summary_text(summary, *game->flight.plane, game->flight.objectives));
        if (summary.frames > 0) {
            out.write(landing_report_text(landing, *game->flight.plane, game->flight.end, settings.start));
            if (const auto shear = shear_line(game->flight.shear)) out.write("  " + *shear + "\n");
        }
    }
    out.finish();
    if (game->sound) finish_track(*track, game->flight.end != GameEnd::none);
    if (video) end_video(*video, game->flight.flown_ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Program program{"flightsim-replay", REPLAY_USAGE, replay_help};
    ReplayOptions options;
    if (const auto status = read_command_line(program, argc, argv, parse_options, options)) return *status;
    if (options.airports || options.limits) {
        if (options.airports ? write_airports(stdout) : write_rule_limits(stdout)) return 0;
        std::fprintf(stderr, "flightsim-replay: cannot write to standard output: %s\n", reason(errno).c_str());
        return FAILURE_STATUS;
    }
    // Standard input is read by C++ streams alone: unsynced, it is read in blocks.
    std::ios::sync_with_stdio(false);
    int status = 0;
    try {
        status = replay(options);
    } catch (const UnreadableScript& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = USAGE_STATUS;
    } catch (const UsageError& error) {
        status = refuse_command_line(program, error.what());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim-replay: %s\n", error.what());
        status = FAILURE_STATUS;
    }
    shut_down_graphics();
    return status;
}
