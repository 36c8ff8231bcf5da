/*
 * Shows the finished frame in the window and runs the screen that ends a game. endScreen draws its
 * texts and the landing report into game.canvas.frame, and present uploads that frame to a texture
 * and shows it. Clearing game.run marks the end screen as done, at once when headless, otherwise
 * on a mouse click.
 */
#include "game/end_screen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>

#include "game/game_state.h"
#include "game/report_panel.h"

namespace {

constexpr Uint32 END_SCREEN_PAUSE_MS = 2;

struct EndTexts {
    TextLine title;
    TextLine message;
};

void draw_texts(Game& game, EndTexts& texts, const char* message, bool gameover) {
    SDL_Surface* title = render_line(texts.title, game.fonts.title, gameover ? GAME_OVER_TITLE : SUCCESS_TITLE).image;
    SDL_Surface* line = render_line(texts.message, game.fonts.message, message).image;
    // With W 1000 and a title 300 wide, the left edge is 500 - 150 = 350. The message's top lies
    // 50 pixels above the title's, so it stands over the title.
    SDL_Rect title_at{pixel_edge(game.W / 2 - title->w / 2.0), pixel_edge(game.H / 2), title->w, title->h};
    SDL_Rect line_at{pixel_edge(game.W / 2 - line->w / 2.0), pixel_edge(game.H / 2 - 50), line->w, line->h};
    SDL_BlitSurface(title, nullptr, game.canvas.frame, &title_at);
    SDL_BlitSurface(line, nullptr, game.canvas.frame, &line_at);
    draw_landing_report(game);
}

}  // namespace

// Does nothing without a renderer or a frame, so run_frame can also call it headless.
void present(Game& game) {
    Display& d = game.display;
    if (!d.renderer || !game.canvas.ready()) return;
    SDL_Surface* frame = game.canvas.frame;
    if (!d.texture || d.texture_w != frame->w || d.texture_h != frame->h) {
        if (d.texture) SDL_DestroyTexture(d.texture);
        d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame->w, frame->h);
        if (!d.texture) throw std::runtime_error(std::string("cannot show the frame: ") + SDL_GetError());
        d.texture_w = frame->w;
        d.texture_h = frame->h;
    }
    SDL_UpdateTexture(d.texture, nullptr, frame->pixels, frame->pitch);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    SDL_RenderPresent(d.renderer);
}

// Returns false only on a close request. A game that has already ended gets no second end screen:
// the call returns true at once.
bool endScreen(Game& game, const char* message, bool gameover) {
    if (!game.run) return true;
    EndTexts texts;
    if (game.headless) {
        if (game.drawing) {
            draw_texts(game, texts, message, gameover);
            // The picture the player would have seen, kept for the replay's pictures.
            Canvas& canvas = game.canvas;
            if (canvas.end_screen) SDL_FreeSurface(canvas.end_screen);
            canvas.end_screen = SDL_DuplicateSurface(canvas.frame);
            if (!canvas.end_screen) throw std::runtime_error(std::string("cannot keep the end screen: ") + SDL_GetError());
        }
        game.run = false;
        return true;
    }
    // The picture under the texts stays as it was drawn up to now; every pass
    // draws the texts over that same picture again.
    SDL_Surface* frame = game.canvas.frame;
    SDL_Surface* under = SDL_DuplicateSurface(frame);
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    // Without blending, the copy replaces the frame's pixels outright, wiping the texts of the
    // pass before.
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);
    while (game.run) {
        SDL_Delay(END_SCREEN_PAUSE_MS);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_FreeSurface(under);
                return false;
            }
            // The queue is still emptied after a click, so a close request behind it returns
            // false.
            if (event.type == SDL_MOUSEBUTTONDOWN) game.run = false;
        }
        SDL_BlitSurface(under, nullptr, frame, nullptr);
        draw_texts(game, texts, message, gameover);
        present(game);
    }
    SDL_FreeSurface(under);
    return true;
}
