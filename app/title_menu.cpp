#include "app/title_menu.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/audio_device.h"
#include "app/display_errors.h"
#include "app/flight_loop.h"
#include "app/frame_limiter.h"
#include "app/recording_player.h"
#include "app/take_over.h"
#include "app/input.h"
#include "app/playback.h"
#include "app/settings_screen.h"
#include "app/window_mode.h"
#include "core/challenge_start.h"
#include "core/challenges.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "frame/present.h"
#include "frame/screen.h"
#include "hud/menu_panel.h"
#include "hud/overlays.h"
#include "practice/ghost_track.h"
#include "practice/score_table.h"
#include "script/printable.h"
#include "script/script_source.h"
#include "session/flight_run.h"

namespace {

// The scene passes at an airliner's slow taxi, a frame each 1/30 s.
constexpr double BACKDROP_SPEED = 25;  // m/s
constexpr int MENU_FRAME_MS = 33;

// The kept landings as the scores folder has them now; a table that cannot
// be read says so on the menu's status line (and once on standard error).
std::vector<ScoreEntry> kept_landings(std::string& status) {
    try {
        std::string warning;
        std::vector<ScoreEntry> entries = load_scores(scores_folder(), warning);
        if (!warning.empty()) {
            std::fprintf(stderr, "%s\n", warning.c_str());
            status = "The scores file could not be used: a fresh table begins";
        }
        return entries;
    } catch (const std::exception& error) {
        status = printable(error.what());
        return {};
    }
}

std::string recording_path(const ScoreEntry& entry) {
    return scores_folder() + "/" + RECORDINGS_FOLDER + "/" + entry.recording;
}

// What the menu has asked for: a choice made, or the window closed.
struct Asked {
    MenuChoice choice;
    bool closed = false;
};

// Follows one input on the menu's page; the boxes are the rows' on screen.
std::optional<MenuChoice> follow(TitleMenu& menu, const MenuInput& input, const std::vector<SDL_Rect>& boxes) {
    switch (input.kind) {
        case MenuInput::Kind::up: move_choice(menu, -1); break;
        case MenuInput::Kind::down: move_choice(menu, 1); break;
        case MenuInput::Kind::back: go_back(menu); break;
        case MenuInput::Kind::choose: return choose(menu);
        case MenuInput::Kind::hover: point_at(menu, menu_item_at(boxes, input.x, input.y)); break;
        case MenuInput::Kind::click:
            // The help is left by a click anywhere; a list's rows by a click on one.
            if (menu.page == MenuPage::help || point_at(menu, menu_item_at(boxes, input.x, input.y)))
                return choose(menu);
            break;
    }
    return std::nullopt;
}

// A resize reaches the scene and the frame at once: there is no flight to
// hand it to. The scene starts again, its rows made for the new width.
void take_window_events(Game& game, const std::vector<WindowEvent>& events, bool& closed) {
    for (const WindowEvent& e : events) {
        if (e.kind == WindowEvent::Kind::close) closed = true;
        if (e.kind == WindowEvent::Kind::resize && e.w > 0 && e.h > 0 && (e.w != game.flight.W || e.h != game.flight.H)) {
            game.flight.W = e.w;
            game.flight.H = e.h;
            restart_game(game);
        }
    }
}

// The menu over the passing scene until something is chosen that the menu
// itself does not do, or the window is closed.
Asked hold_title_menu(Game& game, Gamepads& pads, TitleMenu& menu) {
    Asked asked;
    int stick = 0;
    std::vector<SDL_Rect> boxes;
    std::vector<WindowEvent> events;
    Uint64 last = SDL_GetTicks64();
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        game.flight.frame += 1;
        advance_scene(game.flight, BACKDROP_SPEED, 0, static_cast<double>(now - last) / 1000);
        last = now;
        draw_backdrop(game);
        const MenuRows rows = menu_rows(menu);
        if (menu.page == MenuPage::help) {
            draw_help(game.canvas, game.hud, game.flight.W, game.flight.H, game.bindings);
            boxes.clear();
        } else {
            boxes = draw_menu(game.canvas, game.hud, game.flight.W, game.flight.H, rows.title, rows.items,
                              menu.chosen, rows.status, rows.details);
        }
        if (game.flight.frame < game.notice_until)
            draw_notice(game.canvas, game.hud, game.flight.W, game.flight.H, game.notice);
        present(game);

        SDL_WaitEventTimeout(nullptr, MENU_FRAME_MS);
        events.clear();
        Requests requests;
        SDL_Event event;
        std::optional<MenuChoice> chosen;
        while (!chosen && SDL_PollEvent(&event)) {
            handle_event(event, pads, events, requests, game.key_codes);
            if (const std::optional<MenuInput> input = menu_input(event, stick)) chosen = follow(menu, *input, boxes);
            if (chosen && chosen->action == MenuAction::none) chosen.reset();
        }
        take_window_events(game, events, asked.closed);
        if (display_gone()) asked.closed = true;
        if (requests.mute && game.sound) toggle_mute(*game.sound);
        desktop_requests(game, requests);
        if (asked.closed) return asked;
        if (!chosen) continue;
        if (chosen->action != MenuAction::settings) {
            asked.choice = *chosen;
            return asked;
        }
        // The settings' panel stands over the scene alone.
        draw_backdrop(game);
        std::vector<WindowEvent> resizes;
        if (!hold_settings_screen(game, pads, resizes)) asked.closed = true;
        take_window_events(game, resizes, asked.closed);
        if (asked.closed) return asked;
    }
}

// A menu flight flown by a script's keys and frame times, at its pace, as
// the player's would be: recorded, and its landing kept.
void fly_by_script(Game& game, FrameLimiter&, FlightRun& run, const std::string& name) {
    ScriptSource script;
    open_script(script, name, "flightsim", false);
    Gamepads pads;
    LoopInput input;
    FrameRun frames;
    std::optional<WindowSize> size;  // the script's own window is not this one's
    Uint64 due = SDL_GetTicks64();
    while (game.run && next_run(script, frames, size)) {
        for (std::int64_t n = 0; n < frames.frames && game.run; ++n) {
            due += static_cast<Uint64>(frames.dt_ms);
            const Uint64 now = SDL_GetTicks64();
            if (now < due) SDL_Delay(static_cast<Uint32>(due - now));
            input.asked = poll_input(pads, input.events, game.key_codes);
            input.measured_ms = frames.dt_ms;
            input.keys = frames.keys;
            if (fly_frame(game, run, input) == FrameResult::closed) {
                game.quit = true;
                return;
            }
            input.events.clear();
        }
    }
}

// A kept landing watched as --play watches it: in the window size it was
// flown at, from its own seed, start and weather; then the window as it was.
void watch(Game& game, const std::string& path, std::string& status) {
    ScriptSource script;
    try {
        open_script(script, path, "flightsim", false);
    } catch (const std::exception& error) {
        status = printable(error.what());
        return;
    }
    const FlightScript& s = script.settings;
    const double W = game.flight.W;
    const double H = game.flight.H;
    const bool fullscreen = is_fullscreen(game);
    if (s.window) {
        if (fullscreen) set_fullscreen(game, false);
        SDL_SetWindowSize(game.display.window, s.window->w, s.window->h);
        game.flight.W = s.window->w;
        game.flight.H = s.window->h;
    }
    game.ghost.reset();
    game.can_retry = false;
    if (s.seed) restart_game(game, *s.seed); else restart_game(game);
    if (s.target) game.flight.objectives = make_objectives(*s.target);
    if (const Challenge* challenge = s.start ? find_challenge(*s.start) : nullptr) start_challenge(game.flight, *challenge);
    start_weather(game.flight, s.weather);
    // Watched in the recordings' player; a close there ends the program.
    if (play_recording(game, script) == PlayEnd::taken_over) {
        FlightRun run;  // a flight taken over from the menu is flown, not recorded
        FrameLimiter limiter(FPS);
        fly_taken_over(game, limiter, run, script);
    }
    SDL_SetWindowResizable(game.display.window, SDL_TRUE);
    if (s.window) {
        SDL_SetWindowSize(game.display.window, static_cast<int>(W), static_cast<int>(H));
        game.flight.W = W;
        game.flight.H = H;
        if (fullscreen) set_fullscreen(game, true);
    }
}

// The command line's choices for a flight from the menu: the challenge and
// the ghost are the menu's.
void fly_from_menu(Game& game, FrameLimiter& limiter, const GameOptions& options, const MenuChoice& choice,
                   std::string& status) {
    game.ghost.reset();
    if (choice.ghost) {
        try {
            game.ghost = ghost_flight(read_flight_script(recording_path(choice.landing)));
        } catch (const std::exception& error) {
            status = printable(error.what());
            return;
        }
    }
    restart_game(game);
    FlightRun run = open_run(options, choice.challenge);
    on_lost_display(finish_after_lost_display, run.recorder.get());
    limiter.restart();
    try {
        if (options.play)
            fly_run(game, limiter, run, [&options](Game& g, FrameLimiter& l, FlightRun& r) {
                fly_by_script(g, l, r, *options.play);
            });
        else
            fly_run(game, limiter, run);
    } catch (...) {
        keep_flown_frames(run);
        throw;
    }
}

void delete_landing(TitleMenu& menu, const ScoreEntry& landing) {
    std::string warning;
    try {
        const bool gone = remove_score(scores_folder(), landing, warning);
        menu.status = gone ? "Deleted: " + landing.challenge + ", " + std::to_string(landing.score)
                           : "That landing was no longer kept";
    } catch (const std::exception& error) {
        menu.status = printable(error.what());
    }
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
}

}  // namespace

std::optional<MenuInput> menu_input(const SDL_Event& event, int& stick) {
    using Kind = MenuInput::Kind;
    switch (event.type) {
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_UP: return MenuInput{Kind::up};
                case SDLK_DOWN: return MenuInput{Kind::down};
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE: return MenuInput{Kind::choose};
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE: return MenuInput{Kind::back};
                default: return std::nullopt;
            }
        case SDL_MOUSEMOTION: return MenuInput{Kind::hover, event.motion.x, event.motion.y};
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) return MenuInput{Kind::click, event.button.x, event.button.y};
            if (event.button.button == SDL_BUTTON_RIGHT) return MenuInput{Kind::back};
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: return MenuInput{Kind::up};
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return MenuInput{Kind::down};
                case SDL_CONTROLLER_BUTTON_A: return MenuInput{Kind::choose};
                case SDL_CONTROLLER_BUTTON_B: return MenuInput{Kind::back};
                default: return std::nullopt;
            }
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
            const int now = event.caxis.value > MENU_STICK_STEP ? 1 : event.caxis.value < -MENU_STICK_STEP ? -1 : 0;
            const int before = stick;
            stick = now;
            if (now == 0 || now == before) return std::nullopt;
            return MenuInput{now < 0 ? Kind::up : Kind::down};
        }
        default: return std::nullopt;
    }
}

void run_title_menu(Game& game, FrameLimiter& limiter, const GameOptions& options) {
    start_gamepads();
    Gamepads pads;
    TitleMenu menu;
    game.from_menu = true;
    menu.scores = kept_landings(menu.status);
    for (;;) {
        const Asked asked = hold_title_menu(game, pads, menu);
        if (asked.closed || asked.choice.action == MenuAction::quit) return;
        const MenuChoice& choice = asked.choice;
        std::string status;
        switch (choice.action) {
            case MenuAction::fly:
            case MenuAction::fly_challenge: fly_from_menu(game, limiter, options, choice, status); break;
            case MenuAction::watch: watch(game, recording_path(choice.landing), status); break;
            case MenuAction::delete_landing: delete_landing(menu, choice.landing); break;
            default: break;
        }
        if (game.quit) return;
        if (choice.action != MenuAction::delete_landing) {
            // The scene starts again for the menu, as at start-up.
            game.ghost.reset();
            restart_game(game);
        }
        scores_changed(menu, kept_landings(status));
        if (!status.empty()) menu.status = status;
    }
}
