#include "frame/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool write_png(SDL_Surface* picture, int fd, std::string& why) {
    // SDL writes through a stream of its own on a copy of the descriptor, and closes it.
    const int own = ::dup(fd);
    std::FILE* stream = own >= 0 ? ::fdopen(own, "wb") : nullptr;
    if (!stream) {
        why = std::strerror(errno);
        if (own >= 0) ::close(own);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(stream, SDL_TRUE);
    if (!out) {
        why = SDL_GetError();
        std::fclose(stream);
        return false;
    }
    if (IMG_SavePNG_RW(picture, out, 1) != 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}
