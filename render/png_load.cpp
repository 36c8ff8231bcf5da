#include "render/png_load.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t CAUSE_BYTES = 200;
constexpr std::size_t READ_BLOCK = 1 << 16;  // bytes fed to the decoder at a time

[[noreturn]] void refuse(const std::string& file, const std::string& cause) {
    throw std::runtime_error("cannot load image \"" + file + "\": " + cause);
}

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

bool within(ImageLimit limit, std::uint64_t w, std::uint64_t h) {
    const auto side = static_cast<std::uint64_t>(limit.side);
    return w <= side && h <= side && w * h <= static_cast<std::uint64_t>(limit.pixels);
}

// The state of one decoding. It lives outside decode(), whose locals a long
// jump out of libpng may leave stale.
struct Decoding {
    std::FILE* in = nullptr;
    ImageLimit limit{};
    SDL_Surface* surface = nullptr;
    png_uint_32 declared_w = 0;
    png_uint_32 declared_h = 0;
    int last_pass = 0;
    bool too_large = false;
    bool complete = false;         // every row of the last pass is in
    bool ended = false;            // the end chunk was read
    char cause[CAUSE_BYTES] = "";  // why decoding stopped
    std::array<png_byte, READ_BLOCK> block{};
};

// libpng's failures come here instead of to the terminal, and jump back to
// decode(). Nothing here needs destroying, as the jump requires.
void on_error(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
    std::snprintf(d->cause, sizeof d->cause, "not a valid PNG file (%s)", message);
    png_longjmp(png, 1);
}

// A warning (an odd colour profile, compressed data past the picture's end)
// changes nothing drawn.
void on_warning(png_structp, png_const_charp) {}

// The header is in: the declared size is checked before any pixel is decoded.
void on_header(png_structp png, png_infop info) {
    auto* d = static_cast<Decoding*>(png_get_progressive_ptr(png));
    d->declared_w = png_get_image_width(png, info);
    d->declared_h = png_get_image_height(png, info);
    if (!within(d->limit, d->declared_w, d->declared_h)) {
        d->too_large = true;
        png_longjmp(png, 1);
    }
    // Every colour type becomes 8-bit B, G, R, A, as SDL_image's loader made
    // it (16-bit channels keep their high byte).
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    d->last_pass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    d->surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(d->declared_w), static_cast<int>(d->declared_h), 32,
                                                SDL_PIXELFORMAT_BGRA32);
    if (!d->surface) {
        std::snprintf(d->cause, sizeof d->cause, "cannot create an image: %s", SDL_GetError());
        png_longjmp(png, 1);
    }
}

// Called for every row of every pass; a row that a pass leaves as it was comes as null.
void on_row(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    auto* d = static_cast<Decoding*>(png_get_progressive_ptr(png));
    if (row)
        png_progressive_combine_row(
            png, static_cast<png_bytep>(d->surface->pixels) + std::ptrdiff_t{d->surface->pitch} * y, row);
    if (pass == d->last_pass && y + 1 == d->declared_h) d->complete = true;
}

void on_end(png_structp png, png_infop) { static_cast<Decoding*>(png_get_progressive_ptr(png))->ended = true; }

// Decodes the PNG after its signature; false with d.cause (or d.too_large)
// set on a failure. The file is fed to libpng block by block, which inflates
// no more than the picture's rows take: compressed data past them is not
// inflated, and every chunk but the picture's own is skipped undecoded.
bool decode(Decoding& d) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(d.cause, sizeof d.cause, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_progressive_read_fn(png, &d, on_header, on_row, on_end);
    std::memcpy(d.block.data(), SIGNATURE, sizeof SIGNATURE);  // read and checked already
    png_process_data(png, info, d.block.data(), sizeof SIGNATURE);
    while (!d.ended) {
        const std::size_t got = std::fread(d.block.data(), 1, d.block.size(), d.in);
        if (got == 0) break;
        png_process_data(png, info, d.block.data(), got);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (d.complete) return true;
    if (std::ferror(d.in))
        std::snprintf(d.cause, sizeof d.cause, "cannot read it: %s", std::strerror(errno));
    else
        std::snprintf(d.cause, sizeof d.cause, "the file ends before the picture does");
    return false;
}

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

SDL_Surface* load_png(const std::string& file, ImageLimit limit) {
    // Without waiting: a FIFO with no writer would hold the open forever.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) refuse(file, std::strerror(errno));
    std::unique_ptr<std::FILE, CloseFile> in(fdopen(fd, "rb"));
    if (!in) {
        const int error = errno;
        close(fd);
        refuse(file, std::strerror(error));
    }
    struct stat status {};
    if (fstat(fd, &status) != 0) refuse(file, std::strerror(errno));
    if (!S_ISREG(status.st_mode)) refuse(file, "it is " + kind_of(status.st_mode) + ", not an image file");
    if (status.st_size == 0) refuse(file, "the file is empty");
    const auto bytes = static_cast<std::uint64_t>(status.st_size);
    if (bytes > largest_image_file(limit))
        refuse(file, std::to_string(bytes) + " bytes, more than a picture the game takes can need (" +
                         std::to_string(largest_image_file(limit)) + ")");

    unsigned char signature[sizeof SIGNATURE];
    if (std::fread(signature, 1, sizeof signature, in.get()) != sizeof signature ||
        std::memcmp(signature, SIGNATURE, sizeof SIGNATURE) != 0)
        refuse(file, "not a PNG file (the game's images are PNG)");

    Decoding d;
    d.in = in.get();
    d.limit = limit;
    if (!decode(d)) {
        if (d.surface) SDL_FreeSurface(d.surface);
        if (d.too_large)
            refuse(file, std::to_string(d.declared_w) + "x" + std::to_string(d.declared_h) +
                             " pixels, more than the game takes (" + std::to_string(limit.side) + " a side, " +
                             std::to_string(limit.pixels) + " in all)");
        refuse(file, d.cause);
    }
    return d.surface;
}
