// The desktop game: a window, the keyboard and gamepads, and the frame loop.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/asset_dir.h"
#include "app/audio_device.h"
#include "app/display_errors.h"
#include "app/flight_loop.h"
#include "app/frame_limiter.h"
#include "app/playback.h"
#include "app/recording_player.h"
#include "app/take_over.h"
#include "app/watch_landing.h"
#include "app/quit_signals.h"
#include "app/startup.h"
#include "app/title_menu.h"
#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/game_state.h"
#include "frame/screen.h"
#include "practice/ghost_track.h"
#include "practice/score_table.h"
#include "script/flight_recorder.h"
#include "session/flight_run.h"
#include "session/options.h"
#include "app/window_mode.h"
#include "script/printable.h"
#include "settings/settings_file.h"

namespace {

// The window and the images, at the size a script asks for.
void start_game(Game& game, const GameOptions& options, const ScriptSource* script) {
    enter_asset_dir();
    StartOptions start;
    start.seed = script ? script->settings.seed : options.seed;
    start.present = options.present;
    if (script && script->settings.window) {
        start.size_from_desktop = false;
        start.W = script->settings.window->w;
        start.H = script->settings.window->h;
    }
    start_up(game, start);
}

// The flight of a script, or flights flown with the keys; the exit status.
int play(const GameOptions& options, const Settings& settings, ScriptSource* script,
         const std::optional<FlightScript>& ghost) {
    auto game = std::make_unique<Game>();
    auto audio = std::make_unique<AudioDevice>();
    const std::optional<std::string>& start_name = script ? script->settings.start : options.challenge;
    const Challenge* challenge = start_name ? find_challenge(*start_name) : nullptr;
    FlightRun run;
    int status = 0;
    try {
        // Before anything else, so an unwritable path is said at once.
        // With --play, --record names where a flight taken over goes; the
        // title menu opens its runs as it flies them.
        if (!options.menu) run = open_run(options, challenge);
        on_lost_display(finish_after_lost_display, run.recorder.get());
        game->bindings = settings.bindings;
        game->settings = settings;
        if (!options.no_config) {
            try {
                game->settings_file = settings_path();
            } catch (const std::exception&) {
                // No place for the file: the settings screen's changes last for the run.
            }
        }
        start_game(*game, options, script);
        game->key_codes = key_codes(game->bindings);
        // A script watched keeps the window size it was flown at.
        if (settings.fullscreen && !script) set_fullscreen(*game, true);
        FrameLimiter limiter(FPS);
        finish_start_up(*game);
        game->assist = options.assist || settings.assist;
        if (ghost) game->ghost = ghost_flight(*ghost);
        if (open_audio(*audio, options.volume_given ? options.volume : settings.volume, options.mute || settings.mute))
            game->sound = &audio->link;
        if (options.menu) {
            run_title_menu(*game, limiter, options);
        } else if (script) {
            // As in flightsim-replay: a scripted target replaces the drawn one.
            if (script->settings.target) game->flight.objectives = make_objectives(*script->settings.target);
            if (challenge) start_challenge(game->flight, *challenge);
            start_weather(game->flight, script->settings.weather);
            if (play_recording(*game, *script) == PlayEnd::taken_over) fly_taken_over(*game, limiter, run, *script);
        } else {
            fly_run(*game, limiter, run);
        }
    } catch (const UnreadableScript& error) {
        // The script changed since it was checked.
        std::fprintf(stderr, "%s\n", error.what());
        status = 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        keep_flown_frames(run);
        status = 1;
    }
    audio.reset();
    game.reset();
    shut_down_graphics();
    return status;
}

// The settings file's, unless --no-config: a file that cannot be used is
// set aside with one warning line, and the defaults fly.
Settings load_player_settings(const GameOptions& options) {
    if (options.no_config) return {};
    try {
        LoadedSettings loaded = load_settings(settings_path(), known_key_name);
        if (!loaded.warning.empty()) std::fprintf(stderr, "%s\n", printable(loaded.warning).c_str());
        return loaded.settings;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s; the default settings are used\n", error.what());
        return {};
    }
}

// --help shows the keys the settings file binds; it changes nothing on disk.
KeyBindings help_bindings(const GameOptions& options) {
    if (options.no_config) return default_bindings();
    try {
        if (const auto settings = peek_settings(settings_path(), known_key_name)) return settings->bindings;
    } catch (const std::exception&) {
        // No place for a settings file: there is none to show.
    }
    return default_bindings();
}

}  // namespace

int main(int argc, char** argv) {
    catch_quit_signals();
    catch_display_errors();
    // The command line is settled before SDL starts, so --help and a usage
    // error need no display.
    GameOptions options;
    const Program program{"flightsim", GAME_USAGE, game_help};
    try {
        options = parse_game_options(argc, argv);
    } catch (const UsageError& error) {
        return refuse_command_line(program, error.what());
    }
    if (options.help) return print_and_exit(game_help(help_bindings(options)));
    if (options.version) return print_and_exit("flightsim " FLIGHTSIM_VERSION "\n");
    if (options.challenge && *options.challenge == "list") {
        std::fputs(challenge_list().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (options.scores) {
        try {
            const std::string folder = scores_folder();
            std::string warning;
            const std::vector<ScoreEntry> entries = load_scores(folder, warning);
            if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
            std::fputs(scores_text(entries, options.scores_of, folder).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "flightsim: %s\n", error.what());
            return 1;
        }
    }
    // A script is checked to its end before any window opens, so a bad one is
    // said at once; a ghost's is read whole, to draw its track.
    ScriptSource script;
    std::optional<FlightScript> ghost;
    try {
        if (options.play) open_script(script, *options.play, "flightsim", false);
        if (options.ghost) ghost = read_flight_script(ghost_path(*options.ghost, options.challenge));
    } catch (const UnreadableScript& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        return 1;
    }
    const bool watch = options.play && !options.menu;
    return play(options, load_player_settings(options), watch ? &script : nullptr, ghost);
}
