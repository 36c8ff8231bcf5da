// The desktop game: a window, the keyboard and gamepads, and the frame loop.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "game/asset_dir.h"
#include "game/audio_device.h"
#include "game/challenge_start.h"
#include "game/challenges.h"
#include "game/display_errors.h"
#include "game/frame.h"
#include "game/frame_limiter.h"
#include "game/game_state.h"
#include "game/ghost_track.h"
#include "game/input.h"
#include "game/options.h"
#include "game/pause.h"
#include "game/playback.h"
#include "game/quit_signals.h"
#include "game/retry_path.h"
#include "game/score_table.h"
#include "game/startup.h"
#include "game/weather_start.h"
#include "script/flight_recorder.h"
#include "script/printable.h"

namespace {

// After a failure the frames flown so far are still worth keeping, without a closing state.
void keep_flown_frames(FlightRecorder& recorder) {
    if (!recorder.file || recorder.frames == 0) return;
    try {
        finish_recording(recorder, std::nullopt);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
    }
}

// Starts a recording to `path`, saying where the unfinished ones that killed games left are kept.
void begin_recording(FlightRecorder& recorder, const std::string& path) {
    for (const std::string& kept : start_recording(recorder, path))
        std::fprintf(stderr, "flightsim: an unfinished recording to \"%s\" is kept as \"%s\"\n",
                     printable(path).c_str(), printable(kept).c_str());
}

// With the display lost the game cannot go on: the frames recorded so far are the flight.
void finish_after_lost_display(void* recorder) {
    auto& flight = *static_cast<FlightRecorder*>(recorder);
    if (!flight.file) return;
    try {
        finish_recording(flight, "the connection to the display was lost after frame " + std::to_string(flight.frames));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
    }
}

// A challenge's recording names its start after the settings.
void record_challenge(FlightRecorder& recorder, const Challenge& challenge) {
    std::fprintf(recorder.file, "start %s\n", challenge.name);
}

// A challenge flight is recorded into the scores folder, to be kept there
// when the landing is among the best.
struct KeptLanding {
    std::string folder;
    ScoreEntry entry;
    FlightRecorder recorder;
};

// Where the landing would place among the kept ones, for the report.
std::string placement_line(const std::string& folder, const Challenge& challenge, int score) {
    std::string warning;
    try {
        const std::vector<ScoreEntry> entries = load_scores(folder, warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
        const int place = placement(entries, challenge.name, score);
        if (place == 0) return "Not among the best " + std::to_string(KEPT_LANDINGS);
        const auto kept = std::count_if(entries.begin(), entries.end(),
                                        [&](const ScoreEntry& e) { return e.challenge == challenge.name; });
        const long of = std::min<long>(static_cast<long>(kept) + 1, static_cast<long>(KEPT_LANDINGS));
        return "Placed " + ordinal(place) + " of " + std::to_string(of);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        return "";
    }
}

// Keeps a finished challenge's landing in the table; a failure costs only the entry.
void keep_landing(KeptLanding& kept, const Game& game) {
    // A crash, or a flight that never stopped on a runway, is no landing to keep.
    if (game.report_score == 0) return;
    try {
        finish_recording(kept.recorder, final_state(kept.recorder, *game.plane, game.objectives, game.end));
        kept.entry.score = game.report_score;
        std::string warning;
        add_score(kept.folder, kept.entry, warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
    }
}

// The recording --ghost names: a file, or the best kept landing of the challenge.
std::string ghost_path(const std::string& asked, const std::optional<std::string>& challenge) {
    if (asked != "best") return asked;
    std::string warning;
    try {
        const std::string folder = scores_folder();
        const std::vector<ScoreEntry> entries = load_scores(folder, warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
        for (const ScoreEntry& e : entries)
            if (e.challenge == *challenge) return folder + "/" + RECORDINGS_FOLDER + "/" + e.recording;
    } catch (const std::exception& error) {
        throw UnreadableScript(std::string("flightsim: --ghost best: ") + error.what());
    }
    throw UnreadableScript("flightsim: --ghost best: no landing of the challenge " + *challenge + " is kept yet");
}

// The frame loop of a flight flown with the keys and gamepads, recorded when asked.
void fly(Game& game, FrameLimiter& limiter, FlightRecorder* recorder, FlightRecorder* kept) {
    start_gamepads();
    Gamepads pads;
    std::vector<WindowEvent> events;
    events.reserve(8);
    while (game.run) {
        const int dt_ms = flown_frame_ms(limiter.tick());
        const Requests asked = poll_input(pads, events);
        if (display_gone()) events.push_back({WindowEvent::Kind::close});
        if (asked.assist) game.assist = !game.assist;
        if (asked.mute && game.sound) toggle_mute(*game.sound);
        const HeldKeys keys = read_held_keys(pads);
        const FrameResult result = run_frame(game, dt_ms, keys, events);
        if (recorder) {
            record_game_frame(*recorder, dt_ms, keys, events);
            keep_recording_safe(*recorder, *game.plane, game.objectives, game.end);
        }
        if (kept) {
            record_game_frame(*kept, dt_ms, keys, events);
            keep_recording_safe(*kept, *game.plane, game.objectives, game.end);
        }
        if (result == FrameResult::closed) break;
        events.clear();
        // A pause falls between two frames: no frame runs while it lasts,
        // and the first one after it does not count the paused time.
        if (game.run && (asked.pause || asked.help)) {
            if (game.sound) pause_sound(*game.sound, true);
            if (!hold_paused(game, pads, asked.help && !asked.pause, events)) break;
            if (game.sound) pause_sound(*game.sound, false);
            limiter.restart();
        }
    }
}

int play(const GameOptions& options, ScriptSource* script, const std::optional<FlightScript>& ghost) {
    auto game = std::make_unique<Game>();
    auto recorder = std::make_unique<FlightRecorder>();
    auto audio = std::make_unique<AudioDevice>();
    try {
        // Before anything else, so an unwritable path is said at once.
        if (options.record) begin_recording(*recorder, *options.record);
        on_lost_display(finish_after_lost_display, recorder.get());
        enter_asset_dir();
        StartOptions start;
        start.seed = script ? script->settings.seed : options.seed;
        start.present = options.present;
        if (script && script->settings.window) {
            start.size_from_desktop = false;
            start.W = script->settings.window->w;
            start.H = script->settings.window->h;
        }
        start_up(*game, start);
        FrameLimiter limiter(FPS);
        finish_start_up(*game);
        game->assist = options.assist;
        const std::optional<std::string>& start_name = script ? script->settings.start : options.challenge;
        const Challenge* challenge = start_name ? find_challenge(*start_name) : nullptr;
        if (ghost) game->ghost = ghost_track(*ghost);
        if (open_audio(*audio, options.volume, options.mute)) game->sound = &audio->link;
        if (script) {
            // As in flightsim-replay: a scripted target replaces the drawn one.
            if (script->settings.target) game->objectives = make_objectives(*script->settings.target);
            if (challenge) {
                start_challenge(*game, *challenge);
                game->challenge = challenge;
            }
            start_weather(*game, script->settings.weather);
            play_script(*game, *script);
        } else {
            const auto record_settings = [&](FlightRecorder& to) {
                record_start(to, game->random.seed, game->objectives.target_altitude, static_cast<int>(game->W),
                             static_cast<int>(game->H));
                if (challenge) record_challenge(to, *challenge);
                if (options.weather.settings) record_weather(to, *options.weather.settings);
            };
            // R on an end screen flies again; with --record each flight has its own file.
            game->can_retry = true;
            int flight = 1;
            for (;;) {
                if (options.record) record_settings(*recorder);
                std::unique_ptr<KeptLanding> kept;
                // A landing flown in another weather than its challenge's is not kept among its scores.
                if (challenge && !options.no_save && !options.weather.settings) {
                    kept = std::make_unique<KeptLanding>();
                    try {
                        kept->folder = scores_folder();
                        std::filesystem::create_directories(kept->folder + "/" + RECORDINGS_FOLDER);
                        kept->entry = {challenge->name, 0, utc_now(), ""};
                        kept->entry.recording = recording_name(challenge->name, kept->entry.date);
                        start_recording(kept->recorder,
                                        kept->folder + "/" + RECORDINGS_FOLDER + "/" + kept->entry.recording);
                        record_settings(kept->recorder);
                    } catch (const std::exception& error) {
                        std::fprintf(stderr, "flightsim: landings are not kept: %s\n", error.what());
                        kept.reset();
                    }
                }
                if (challenge) {
                    start_challenge(*game, *challenge);
                    game->challenge = challenge;
                    if (kept) {
                        const std::string folder = kept->folder;
                        game->placement = [folder, challenge](int score) {
                            return placement_line(folder, *challenge, score);
                        };
                    }
                }
                start_weather(*game, options.weather.settings);
                if (options.record) recorder->weather_columns = game->weather.has_value();
                if (kept) kept->recorder.weather_columns = game->weather.has_value();
                fly(*game, limiter, options.record ? recorder.get() : nullptr, kept ? &kept->recorder : nullptr);
                if (options.record)
                    finish_recording(*recorder, final_state(*recorder, *game->plane, game->objectives, game->end));
                // A landing the player saw to its end is kept, also when the window closed on the report.
                if (kept && game->end != GameEnd::none) keep_landing(*kept, *game);
                if (!game->retry) break;
                restart_flight(*game);
                limiter.restart();
                if (options.record) {
                    ++flight;
                    recorder = std::make_unique<FlightRecorder>();
                    on_lost_display(finish_after_lost_display, recorder.get());
                    begin_recording(*recorder, free_retry_path(*options.record, flight));
                }
            }
        }
    } catch (const UnreadableScript& error) {
        // The script changed since it was checked.
        std::fprintf(stderr, "%s\n", error.what());
        audio.reset();
        game.reset();
        shut_down_graphics();
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flightsim: %s\n", error.what());
        keep_flown_frames(*recorder);
        audio.reset();
        game.reset();
        shut_down_graphics();
        return 1;
    }
    audio.reset();
    game.reset();
    shut_down_graphics();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    catch_quit_signals();
    catch_display_errors();
    // The command line is settled before SDL starts, so --help and a usage
    // error need no display.
    GameOptions options;
    if (const auto status =
            read_command_line({"flightsim", GAME_USAGE, game_help}, argc, argv, parse_game_options, options))
        return *status;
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
    return play(options, options.play ? &script : nullptr, ghost);
}
