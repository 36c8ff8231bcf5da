#include "frame/end_screen_loop.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/end_cause.h"
#include "frame/game_state.h"
#include "frame/present.h"
#include "hud/end_screen.h"

namespace {

constexpr Uint32 END_SCREEN_PAUSE_MS = 2;

// What the end screen says for the game as it ended.
EndScreenText end_screen_text(const Game& game, const char* message, bool gameover) {
    EndScreenText text;
    text.title = gameover ? GAME_OVER_TITLE : SUCCESS_TITLE;
    text.message = message;
    text.report = &game.report_lines;
    text.show_cause = game.assist;
    // A challenge's report says the cause already, in the same words.
    if (game.assist && game.report_lines.empty()) text.cause = end_cause(*game.flight.plane, game.flight.end, 2);
    text.can_retry = game.can_retry;
    // Offered only where the end screen tells extras already (the assist's
    // rows, a challenge's report): on the plain end screen no key acts.
    text.can_watch = game.watch_landing && (game.assist || !game.report_lines.empty());
    text.back_to_menu = game.from_menu;
    return text;
}

}  // namespace

bool endScreen(Game& game, const char* message, bool gameover) {
    if (!game.run) return true;
    EndTexts texts;
    const EndScreenText text = end_screen_text(game, message, gameover);
    if (game.headless) {
        if (game.drawing) {
            draw_end_screen(game.canvas, game.hud, texts, game.flight.W, game.flight.H, text);
            // The picture the player would have seen, kept for the replay's pictures.
            Canvas& canvas = game.canvas;
            if (canvas.end_screen) SDL_FreeSurface(canvas.end_screen);
            canvas.end_screen = SDL_DuplicateSurface(canvas.frame);
            if (!canvas.end_screen)
                throw std::runtime_error(std::string("cannot keep the end screen: ") + SDL_GetError());
        }
        game.run = false;
        return true;
    }
    // The picture under the texts stays as it was drawn up to now; every pass
    // draws the texts over that same picture again.
    // Presenting may move the frame to new pixels: it is looked up anew at every use.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> under(SDL_DuplicateSurface(game.canvas.frame),
                                                                     SDL_FreeSurface);
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(under.get(), SDL_BLENDMODE_NONE);
    // A key pressed before the end screen showed was meant for the flight.
    const Uint32 shown_at = SDL_GetTicks();
    while (game.run) {
        SDL_Delay(END_SCREEN_PAUSE_MS);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return false;
            if (event.type == SDL_MOUSEBUTTONDOWN) game.run = false;
            // From the title menu, Esc goes back to it as a mouse button does.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && game.from_menu) game.run = false;
            // R (or the key bound to fly again) flies again: a new flight in the same window (the game loop starts it).
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == game.key_codes[index_of(Action::fly_again)] &&
                game.can_retry) {
                game.retry = true;
                game.run = false;
            }
            // W watches the flight's last seconds again, then the end screen comes back.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_w && !event.key.repeat &&
                event.key.timestamp >= shown_at && text.can_watch && !game.watch_landing(game))
                return false;
        }
        SDL_BlitSurface(under.get(), nullptr, game.canvas.frame, nullptr);
        draw_end_screen(game.canvas, game.hud, texts, game.flight.W, game.flight.H, text);
        present(game);
    }
    return true;
}
