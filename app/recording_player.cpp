#include "app/recording_player.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/audio_device.h"
#include "app/input.h"
#include "app/pause.h"
#include "app/window_mode.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "frame/present.h"
#include "frame/screen.h"
#include "hud/panels.h"
#include "hud/player_bar.h"
#include "render/aircraft.h"
#include "replay_player/played_flight.h"

namespace {

constexpr Uint64 BAR_SHOWN_MS = 2500;  // untouched this long, the bar fades
constexpr Uint64 BAR_FADE_MS = 500;    // over this long
// The most flight time one pass of the loop moves on, so a stalled window
// does not jump far ahead.
constexpr Uint64 LONGEST_PASS_MS = 500;
constexpr int WAIT_MS = 5;  // between passes: the frames' times are whole ms
constexpr double TEN_SECONDS = 10;
constexpr double MINUTE = 60;

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

struct Player {
    explicit Player(Game& g)
        : game(g),
          live{g.flight, g.step, g.landing, g.sound_cues, g.ghost ? &*g.ghost : nullptr},
          clean(nullptr, SDL_FreeSurface) {}

    Game& game;
    RecordingPlayer recording;
    LiveFlight live;
    std::int64_t shown = 0;  // the frame on screen; 0 before the first
    bool paused = false;
    int speed = 0;
    double clock_ms = 0;  // where the playhead stands in the flight's time
    Uint64 ticked_at = 0;
    Uint64 touched_at = 0;
    int bar_alpha = -1;  // as last drawn
    SurfacePtr clean;    // the frame shown, without the bar
    PlayerBar bar;
    bool sound_paused = false;
    bool used = false;  // a key or a click has worked the player
};

void load(RecordingPlayer& recording, ScriptSource& script) {
    FrameRun run;
    std::optional<WindowSize> resize;
    while (next_run(script, run, resize)) add_run(recording.script, run, resize);
}

int bar_alpha(const Player& p, Uint64 now) {
    const Uint64 idle = now - p.touched_at;
    if (idle <= BAR_SHOWN_MS) return 255;
    if (idle >= BAR_SHOWN_MS + BAR_FADE_MS) return 0;
    return static_cast<int>(255 - 255 * (idle - BAR_SHOWN_MS) / BAR_FADE_MS);
}

// Keeps the frame as drawn, then lays the bar over it (unless faded away).
void draw_bar(Player& p) {
    Game& game = p.game;
    Canvas& canvas = game.canvas;
    SDL_Surface* frame = canvas.frame;
    if (!p.clean || p.clean->w != frame->w || p.clean->h != frame->h) {
        p.clean.reset(SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!p.clean) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
        SDL_SetSurfaceBlendMode(p.clean.get(), SDL_BLENDMODE_NONE);
    }
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(frame, nullptr, p.clean.get(), nullptr);
    p.bar_alpha = bar_alpha(p, SDL_GetTicks64());
    if (p.bar_alpha == 0) return;
    const Plane& plane = *game.flight.plane;
    const Band aircraft = plane.crashed ? Band{0, 0} : aircraft_lines(game.flight.view, plane, game.plane_pictures);
    const int W = frame->w;
    const int H = frame->h;
    PlayerBarView view;
    view.shown_ms = end_ms(p.recording.script, p.shown);
    view.total_ms = played_ms(p.recording);
    view.paused = p.paused;
    view.speed = p.speed;
    view.events = &p.recording.timeline.events;
    view.shown = p.bar_alpha;
    const SDL_Rect panel = flight_indicators(game.hud, plane, W).background;
    draw_player_bar(canvas, game.hud, p.bar, player_bar_box(game.hud, W, H, aircraft, panel.y + panel.h), view);
}

// The kept frame again, with the bar as it is now.
void redraw_bar(Player& p) {
    SDL_Surface* frame = p.game.canvas.frame;
    if (!p.clean || p.clean->w != frame->w || p.clean->h != frame->h) return;
    SDL_BlitSurface(p.clean.get(), nullptr, frame, nullptr);
    draw_bar(p);
    present(p.game);
}

// The window and the pictures at the size the flight's view was set for.
void fit_to_flight(Game& game) {
    const int W = static_cast<int>(game.flight.W);
    const int H = static_cast<int>(game.flight.H);
    if (game.canvas.frame && game.canvas.frame->w == W && game.canvas.frame->h == H) return;
    SDL_SetWindowSize(game.display.window, W, H);
    fit_screen(game);
}

// Shows frame `frame`: the state before it restored or flown to, then the
// frame run and drawn as the game runs it.
void show(Player& p, std::int64_t frame) {
    Game& game = p.game;
    frame = std::clamp<std::int64_t>(frame, 1, p.recording.last_frame);
    if (p.recording.last_frame == 0) return;
    fly_to(p.recording, p.live, frame - 1);
    fit_to_flight(game);
    Canvas& canvas = game.canvas;
    if (canvas.end_screen) {
        SDL_FreeSurface(canvas.end_screen);
        canvas.end_screen = nullptr;
    }
    const FrameInput input = frame_input(p.recording.script, frame);
    std::vector<WindowEvent> events;
    if (input.resize) {
        SDL_SetWindowSize(game.display.window, input.resize->w, input.resize->h);
        events.push_back({WindowEvent::Kind::resize, input.resize->w, input.resize->h});
    }
    p.shown = frame;
    game.run = true;
    run_frame(game, input.dt_ms, input.keys, events);
    // The frame's end screen has been drawn; the player goes on.
    game.run = true;
}

void seek(Player& p, std::int64_t frame) {
    show(p, frame);
    p.clock_ms = static_cast<double>(end_ms(p.recording.script, p.shown));
}

// The sound plays while the flight plays at its own pace.
void follow_sound(Player& p) {
    if (!p.game.sound) return;
    const bool quiet = p.paused || p.speed != 0;
    if (quiet != p.sound_paused) pause_sound(*p.game.sound, quiet);
    p.sound_paused = quiet;
}

enum class Pass { go_on, leave, take_over };

// A key of the player's own; false for any other.
bool player_key(Player& p, SDL_Keycode key) {
    const std::int64_t at = p.shown;
    switch (key) {
        case SDLK_SPACE:
            p.paused = !p.paused;
            // Played to the end, it plays again from the start.
            if (!p.paused && at == p.recording.last_frame) seek(p, 1);
            return true;
        case SDLK_COMMA:
            if (p.paused) seek(p, at - 1);
            return true;
        case SDLK_PERIOD:
            if (p.paused) seek(p, at + 1);
            return true;
        case SDLK_LEFT: seek(p, frame_after_seconds(p.recording, at, -TEN_SECONDS)); return true;
        case SDLK_RIGHT: seek(p, frame_after_seconds(p.recording, at, TEN_SECONDS)); return true;
        case SDLK_PAGEUP: seek(p, frame_after_seconds(p.recording, at, -MINUTE)); return true;
        case SDLK_PAGEDOWN: seek(p, frame_after_seconds(p.recording, at, MINUTE)); return true;
        case SDLK_HOME: seek(p, 1); return true;
        case SDLK_END: seek(p, last_part_frame(p.recording)); return true;
        case SDLK_LEFTBRACKET: p.speed = std::max(p.speed - 1, SLOWEST_SPEED); return true;
        case SDLK_RIGHTBRACKET: p.speed = std::min(p.speed + 1, FASTEST_SPEED); return true;
        default: return false;
    }
}

// Takes the pending events.
Pass take_events(Player& p, Gamepads& pads) {
    Game& game = p.game;
    SDL_Event event;
    Requests asked;
    std::vector<WindowEvent> events;
    bool touched = false;
    while (SDL_PollEvent(&event)) {
        // The controls taken from the frame shown, unless the flight has ended there.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_t && p.shown > 0 &&
            game.flight.end == GameEnd::none && p.live.flight.frame == p.shown)
            return Pass::take_over;
        if (event.type == SDL_KEYDOWN && player_key(p, event.key.keysym.sym)) {
            touched = p.used = true;
            continue;
        }
        if (event.type == SDL_MOUSEMOTION) touched = true;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            touched = p.used = true;
            const double at = player_bar_fraction(p.bar, event.button.x, event.button.y);
            if (at >= 0 && p.bar_alpha > 0)
                seek(p, frame_at_fraction(p.recording, at));
            else if (p.shown == p.recording.last_frame && game.flight.end != GameEnd::none)
                return Pass::leave;  // as a click on the end screen ends the game
            continue;
        }
        handle_event(event, pads, events, asked, game.key_codes);
    }
    for (const WindowEvent& e : events)
        if (e.kind == WindowEvent::Kind::close) {
            game.quit = true;  // the program ends, wherever the recording was watched from
            return Pass::leave;
        }
    if (asked.menu) return Pass::leave;
    if (asked.pause) {
        p.paused = !p.paused;
        touched = p.used = true;
    }
    if (asked.mute && game.sound) toggle_mute(*game.sound);
    desktop_requests(game, asked);
    if (asked.assist) {
        game.assist = !game.assist;
        if (p.shown > 0) show(p, p.shown);
        touched = true;
    }
    if (asked.help && p.clean) {
        SDL_BlitSurface(p.clean.get(), nullptr, game.canvas.frame, nullptr);
        if (game.sound) pause_sound(*game.sound, true);
        std::vector<WindowEvent> after;
        if (!hold_paused(game, pads, true, after)) {
            game.quit = true;
            return Pass::leave;
        }
        p.sound_paused = true;
        p.ticked_at = SDL_GetTicks64();
        touched = true;
    }
    if (touched) {
        p.touched_at = SDL_GetTicks64();
        p.bar_alpha = -1;  // drawn again
    }
    return Pass::go_on;
}

}  // namespace

PlayEnd play_recording(Game& game, ScriptSource& script) {
    // The window keeps the sizes the script gives it.
    SDL_SetWindowResizable(game.display.window, SDL_FALSE);
    auto p = std::make_unique<Player>(game);
    load(p->recording, script);
    survey(p->recording, p->live);
    // The end screen draws once and returns: the player goes on around it.
    game.headless = true;
    game.watching = true;
    game.before_present = [player = p.get()](Game& g) {
        // The frame that ends the flight is shown as its end screen showed it
        // (before a crash's panels), as the replay tool pictures it.
        if (g.canvas.end_screen) {
            SDL_SetSurfaceBlendMode(g.canvas.end_screen, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(g.canvas.end_screen, nullptr, g.canvas.frame, nullptr);
        }
        draw_bar(*player);
    };
    start_gamepads();
    Gamepads pads;
    p->ticked_at = p->touched_at = SDL_GetTicks64();
    PlayEnd end = PlayEnd::left;
    while (true) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 passed = std::min(now - p->ticked_at, LONGEST_PASS_MS);
        p->ticked_at = now;
        if (!p->paused && p->recording.last_frame > 0) {
            p->clock_ms += static_cast<double>(passed) * speed_factor(p->speed);
            const std::int64_t due = std::min(frame_at_ms(p->recording.script, static_cast<std::int64_t>(p->clock_ms)),
                                              p->recording.last_frame);
            if (due > p->shown) show(*p, due);
            // Watched straight through, a script that runs out without an
            // end leaves, as it always did; once the player has been used,
            // it stands still on the last frame, the bar shown.
            if (p->shown == p->recording.last_frame && !p->used && game.flight.end == GameEnd::none) break;
            if (p->shown == p->recording.last_frame) {
                p->paused = true;
                p->touched_at = now;
                p->bar_alpha = -1;
            }
        }
        follow_sound(*p);
        const Pass pass = take_events(*p, pads);
        if (pass == Pass::leave) break;
        if (pass == Pass::take_over) {
            end = PlayEnd::taken_over;
            break;
        }
        follow_sound(*p);
        if (p->shown > 0 && bar_alpha(*p, SDL_GetTicks64()) != p->bar_alpha) redraw_bar(*p);
        SDL_WaitEventTimeout(nullptr, WAIT_MS);
    }
    game.before_present = nullptr;
    game.headless = false;
    game.watching = false;
    if (game.canvas.end_screen) {
        SDL_FreeSurface(game.canvas.end_screen);
        game.canvas.end_screen = nullptr;
    }
    if (game.sound && p->sound_paused) pause_sound(*game.sound, false);
    if (end == PlayEnd::taken_over) {
        // What was played up to the frame shown is the flight's history.
        forget_after(p->recording, p->shown);
        game.flown = std::move(p->recording);
    }
    return end;
}
