#include "app/pause.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/audio_device.h"
#include "frame/game_state.h"
#include "app/input.h"
#include "frame/present.h"
#include "app/window_mode.h"
#include "hud/ghost_draw.h"
#include "hud/overlays.h"
#include "hud/panels.h"
#include "render/aircraft.h"

namespace {

// A paused window still shows itself again now and then (an uncovered or
// resized window needs it); any event wakes it at once.
constexpr int PAUSED_WAKE_MS = 250;

}  // namespace

std::vector<SDL_Rect> paused_keep_clear(Game& game) {
    const Flight& flight = game.flight;
    const Plane& plane = *flight.plane;
    std::vector<SDL_Rect> boxes;
    if (!plane.crashed) boxes.push_back(aircraft_box(flight.view, plane, game.plane_pictures));
    if (game.ghost) {
        if (const GhostPoint* at = ghost_point(*game.ghost, flight.flown_ms))
            boxes.push_back(ghost_box(flight.view, flight.W, flight.H, plane, *at,
                                      game.ghost_pictures.gear_down ? game.ghost_pictures : game.plane_pictures));
    }
    boxes.push_back(flight_indicators(game.hud, plane, flight.W).background);
    boxes.push_back(objectives_box(game.hud, flight.objectives, flight.W, game.assist));
    if (game.assist) {
        boxes.push_back(game.hud.overlay_text.assist_box);
        if (game.hud.overlay_text.vsd_box.w > 0) boxes.push_back(game.hud.overlay_text.vsd_box);
    }
    return boxes;
}

namespace {

// The kept frame with the help over it, or the pause line, and a
// screenshot's line while it shows; presented.
void show_paused(Game& game, SDL_Surface* under, bool help) {
    const double W = game.flight.W;
    const double H = game.flight.H;
    SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
    if (help)
        draw_help(game.canvas, game.hud, W, H, game.bindings, game.flight.challenge, game.watching);
    else
        draw_paused_line(game.canvas, game.hud, W, H, bound_key(game.bindings, Action::pause), paused_keep_clear(game));
    if (sound_muted(game)) draw_muted_marker(game.canvas, W);  // M pressed while paused
    if (game.flight.frame < game.notice_until) draw_notice(game.canvas, game.hud, W, H, game.notice);
    present(game);
}

}  // namespace

bool hold_paused(Game& game, Gamepads& pads, bool for_help, std::vector<WindowEvent>& next_frame_events) {
    // Presenting may move the frame to new pixels (a resize of a frame drawn
    // in the window's own): it is looked up anew at every use.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> kept(SDL_DuplicateSurface(game.canvas.frame),
                                                                    SDL_FreeSurface);
    SDL_Surface* under = kept.get();
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);

    bool help = for_help;
    bool resume_with_help = for_help;  // F1 alone paused the game
    bool paused = true;
    bool closed = false;
    bool redraw = true;
    Uint64 shown_at = 0;
    std::vector<WindowEvent> events;
    while (paused && !closed) {
        // Other events (a stick's motion, the mouse) only wake the loop.
        if (redraw || SDL_GetTicks64() - shown_at >= PAUSED_WAKE_MS) {
            show_paused(game, under, help);
            shown_at = SDL_GetTicks64();
            redraw = false;
        }

        SDL_WaitEventTimeout(nullptr, PAUSED_WAKE_MS);
        events.clear();
        const Requests asked = poll_input(pads, events, game.key_codes);
        for (const WindowEvent& event : events) {
            if (event.kind == WindowEvent::Kind::close) closed = true;
            // Later sizes replace earlier ones: the view depends on the last
            // alone. A minimised window's empty size changes nothing.
            if (event.kind == WindowEvent::Kind::resize && event.w > 0 && event.h > 0) {
                std::erase_if(next_frame_events,
                              [](const WindowEvent& e) { return e.kind == WindowEvent::Kind::resize; });
                next_frame_events.push_back(event);
                redraw = true;
            }
        }
        if (asked.assist) game.assist = !game.assist;
        if (asked.mute && game.sound) {
            toggle_mute(*game.sound);
            redraw = true;
        }
        // A screenshot of the paused frame, and its line once written.
        const std::string notice = game.notice;
        desktop_requests(game, asked);
        if (game.notice != notice) redraw = true;
        if (asked.pause) paused = false;
        if (asked.help) {
            if (help && resume_with_help) paused = false;
            help = !help;
            resume_with_help = false;
            redraw = true;
        }
    }
    // The next frame draws everything anew; until then the window keeps the frame as it was.
    SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
    return !closed;
}
