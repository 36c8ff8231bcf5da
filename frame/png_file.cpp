#include "frame/png_file.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Pictures are written for speed: a frame of the game (long runs of sky and
// ground) packs at zlib's level 2 with no row filter about 10 % larger than
// at the defaults, in a fifth of the time (docs/performance.md).
constexpr int COMPRESSION_LEVEL = 2;
constexpr int ROW_FILTER = PNG_FILTER_NONE;
constexpr std::size_t CAUSE_BYTES = 200;

// One writing's state, outside encode(), whose locals a long jump out of
// libpng may leave stale.
struct Writing {
    std::FILE* out = nullptr;
    const RgbPixels* pixels = nullptr;
    char cause[CAUSE_BYTES] = "";
};

void on_error(png_structp png, png_const_charp message) {
    auto* w = static_cast<Writing*>(png_get_error_ptr(png));
    // A failed write leaves errno; libpng's own message says only that it failed.
    if (w->cause[0] == '\0') std::snprintf(w->cause, sizeof w->cause, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* w = static_cast<Writing*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, w->out) != length) {
        std::snprintf(w->cause, sizeof w->cause, "%s", std::strerror(errno ? errno : EIO));
        png_error(png, "write failed");
    }
}

void on_flush(png_structp png) {
    auto* w = static_cast<Writing*>(png_get_io_ptr(png));
    std::fflush(w->out);
}

// Nothing here needs destroying when libpng jumps back.
bool encode(Writing& w) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(w.cause, sizeof w.cause, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &w, on_write, on_flush);
    png_set_compression_level(png, COMPRESSION_LEVEL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, ROW_FILTER);
    const RgbPixels& p = *w.pixels;
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.w), static_cast<png_uint_32>(p.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < p.h; ++y) png_write_row(png, p.rows + static_cast<std::ptrdiff_t>(y) * p.pitch);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const RgbPixels& pixels, int fd, std::string& why) {
    // A buffered stream on a copy of the descriptor, closed here.
    const int own = ::dup(fd);
    std::FILE* out = own >= 0 ? ::fdopen(own, "wb") : nullptr;
    if (!out) {
        why = std::strerror(errno);
        if (own >= 0) ::close(own);
        return false;
    }
    Writing w;
    w.out = out;
    w.pixels = &pixels;
    errno = 0;
    bool written = encode(w);
    if (std::fclose(out) != 0 && written) {
        std::snprintf(w.cause, sizeof w.cause, "%s", std::strerror(errno ? errno : EIO));
        written = false;
    }
    if (!written) why = w.cause;
    return written;
}

bool write_png(SDL_Surface* picture, int fd, std::string& why) {
    SDL_Surface* rgb = picture->format->format == SDL_PIXELFORMAT_RGB24
                           ? picture
                           : SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        why = SDL_GetError();
        return false;
    }
    const bool locked = SDL_MUSTLOCK(rgb) && SDL_LockSurface(rgb) == 0;
    const RgbPixels pixels{static_cast<const unsigned char*>(rgb->pixels), rgb->w, rgb->h, rgb->pitch};
    const bool written = write_png(pixels, fd, why);
    if (locked) SDL_UnlockSurface(rgb);
    if (rgb != picture) SDL_FreeSurface(rgb);
    return written;
}
