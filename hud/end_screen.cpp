#include "hud/end_screen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "hud/aids_draw.h"
#include "game/end_cause.h"
#include "game/game_state.h"
#include "hud/report_panel.h"
#include "game/present.h"
#include "hud/overlays.h"

namespace {

constexpr Uint32 END_SCREEN_PAUSE_MS = 2;

constexpr int CAUSE_GAP = 10;       // px under the title
constexpr int CAUSE_PADDING = 10;   // px of backdrop round the rows
constexpr int CAUSE_PITCH = 22;
constexpr int MAX_CAUSE_ROWS = 8;
constexpr int MAX_CAUSE_WIDTH = 620;  // px: longer causes are wrapped
constexpr const char* RETRY_HINT = "R: fly again; a mouse button ends the game";

struct EndTexts {
    TextLine title;
    TextLine message;
    std::array<TextLine, MAX_CAUSE_ROWS> cause;
};

// With the assist on: under the title, the cause and its margin in the
// words of flightsim-replay --summary, and how to go on.
void draw_cause(Game& game, EndTexts& texts, int top) {
    const std::string cause = end_cause(*game.plane, game.end, 2);
    std::vector<std::string> rows;
    const int width = std::max(1, std::min(pixel_edge(game.W) - 4 * CAUSE_PADDING, MAX_CAUSE_WIDTH));
    std::size_t from = 0;
    while (from < cause.size()) {
        const std::size_t to = std::min(cause.find('\n', from), cause.size());
        std::string line = cause.substr(from, to - from);
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        wrap_text(game.fonts.panel, line, width, rows);
        from = to + 1;
    }
    if (game.can_retry) rows.emplace_back(RETRY_HINT);
    const std::size_t count = std::min(rows.size(), texts.cause.size());
    if (count == 0) return;
    int widest = 0;
    for (std::size_t n = 0; n < count; ++n) widest = std::max(widest, render_line(texts.cause[n], game.fonts.panel, rows[n]).w);
    const SDL_Rect box{pixel_edge(game.W / 2 - widest / 2.0) - CAUSE_PADDING, top, widest + 2 * CAUSE_PADDING,
                       2 * CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(count) - (CAUSE_PITCH - texts.cause[0].h)};
    fill_assist_backdrop(game.canvas, box);
    for (std::size_t n = 0; n < count; ++n) {
        SDL_Rect at{box.x + CAUSE_PADDING, top + CAUSE_PADDING + CAUSE_PITCH * static_cast<int>(n), texts.cause[n].w,
                    texts.cause[n].h};
        const SDL_Rect from_rect{0, 0, texts.cause[n].w, texts.cause[n].h};
        SDL_BlitSurface(texts.cause[n].image, &from_rect, game.canvas.frame, &at);
    }
}

void draw_texts(Game& game, EndTexts& texts, const char* message, bool gameover) {
    SDL_Surface* title = render_line(texts.title, game.fonts.title, gameover ? GAME_OVER_TITLE : SUCCESS_TITLE).image;
    SDL_Surface* line = render_line(texts.message, game.fonts.message, message).image;
    SDL_Rect title_at{pixel_edge(game.W / 2 - title->w / 2.0), pixel_edge(game.H / 2), title->w, title->h};
    SDL_Rect line_at{pixel_edge(game.W / 2 - line->w / 2.0), pixel_edge(game.H / 2 - 50), line->w, line->h};
    SDL_BlitSurface(title, nullptr, game.canvas.frame, &title_at);
    SDL_BlitSurface(line, nullptr, game.canvas.frame, &line_at);
    draw_landing_report(game);
    if (game.assist) draw_cause(game, texts, title_at.y + title->h + CAUSE_GAP);
}

}  // namespace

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
    // Presenting may move the frame to new pixels: it is looked up anew at every use.
    SDL_Surface* under = SDL_DuplicateSurface(game.canvas.frame);
    if (!under) throw std::runtime_error(std::string("cannot keep the frame: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(under, SDL_BLENDMODE_NONE);
    while (game.run) {
        SDL_Delay(END_SCREEN_PAUSE_MS);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_FreeSurface(under);
                return false;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN) game.run = false;
            // R flies again: a new flight in the same window (the game loop starts it).
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_r && game.can_retry) {
                game.retry = true;
                game.run = false;
            }
        }
        SDL_BlitSurface(under, nullptr, game.canvas.frame, nullptr);
        draw_texts(game, texts, message, gameover);
        present(game);
    }
    SDL_FreeSurface(under);
    return true;
}
