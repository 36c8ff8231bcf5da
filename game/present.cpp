/*
 * Uploads the finished canvas into a streaming texture and shows it stretched over the window; the
 * texture is kept in the display and made anew when the frame's size changes.
 */
#include "game/present.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "game/game_state.h"

void present(Game& game) {
    Display& d = game.display;
    if (!d.renderer || !game.canvas.ready()) return;
    SDL_Surface* frame = game.canvas.frame;
    if (!d.texture || d.texture_w != frame->w || d.texture_h != frame->h) {
        if (d.texture) SDL_DestroyTexture(d.texture);
        d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame->w, frame->h);
        // The old texture is already destroyed and d.texture is null here, so the exception leaves
        // no dangling pointer.
        if (!d.texture) throw std::runtime_error(std::string("cannot show the frame: ") + SDL_GetError());
        d.texture_w = frame->w;
        d.texture_h = frame->h;
    }
    SDL_UpdateTexture(d.texture, nullptr, frame->pixels, frame->pitch);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.texture, nullptr, nullptr);
    SDL_RenderPresent(d.renderer);
}
