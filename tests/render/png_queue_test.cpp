// The pictures the replay tool writes: every pixel of the frame comes back
// from the file, and a picture that cannot be written stops the run with
// its reason, written on the queue's thread or not.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "files/atomic_write.h"
#include "frame/png_file.h"
#include "frame/png_queue.h"
#include "render/png_load.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::string name = (fs::temp_directory_path() / "png-queue-test-XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(path); }
};

// A frame as the game draws one (ARGB8888), every pixel different from its
// neighbours in each channel, so a lost or moved byte shows.
SDL_Surface* noisy_frame(int w, int h, unsigned seed) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    unsigned bits = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bits = bits * 1103515245u + 12345u;
            const Uint8 r = static_cast<Uint8>(bits >> 24), g = static_cast<Uint8>(bits >> 16),
                        b = static_cast<Uint8>(bits >> 8);
            static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] = SDL_MapRGB(frame->format, r, g, b);
        }
    return frame;
}

// The pixels read back from `file` are `frame`'s, in red, green and blue.
void expect_same_pixels(SDL_Surface* frame, const fs::path& file) {
    SDL_Surface* read = load_png(file.string(), PICTURE_LIMIT);
    ASSERT_EQ(read->w, frame->w);
    ASSERT_EQ(read->h, frame->h);
    long differ = 0;
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) {
            Uint8 r0, g0, b0, r1, g1, b1, a1;
            SDL_GetRGB(static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x], frame->format, &r0, &g0, &b0);
            SDL_GetRGBA(static_cast<Uint32*>(read->pixels)[y * read->pitch / 4 + x], read->format, &r1, &g1, &b1, &a1);
            differ += r0 != r1 || g0 != g1 || b0 != b1 || a1 != 255;
        }
    EXPECT_EQ(differ, 0) << file;
    SDL_FreeSurface(read);
}

TEST(PngFile, EveryPixelOfAnyFrameComesBack) {
    const Folder folder;
    // Odd widths leave RGB rows that are no multiple of 4 bytes.
    for (const auto& [w, h] : {std::pair{960, 720}, {333, 7}, {1, 1}}) {
        SDL_Surface* frame = noisy_frame(w, h, 7);
        const fs::path file = folder.path / ("f" + std::to_string(w) + ".png");
        TemporaryFile out;
        ASSERT_EQ(create_temporary(out, file.string(), 0644), 0);
        std::string why;
        ASSERT_TRUE(write_png(frame, out.fd, why)) << why;
        ASSERT_EQ(commit_temporary(out), 0);
        expect_same_pixels(frame, file);
        SDL_FreeSurface(frame);
    }
}

TEST(PngFile, AFullDiskIsAFailureWithItsReason) {
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    SDL_Surface* frame = noisy_frame(200, 100, 3);
    std::string why;
    EXPECT_FALSE(write_png(frame, full, why));
    EXPECT_NE(why.find("No space left"), std::string::npos) << why;
    SDL_FreeSurface(frame);
    ::close(full);
}

TEST(PngQueue, ManyPicturesEachWholeUnderItsName) {
    const Folder folder;
    constexpr int PICTURES = 3 * static_cast<int>(PNG_QUEUE_DEPTH) + 1;
    std::vector<SDL_Surface*> frames;
    {
        PngQueue queue;
        for (int n = 0; n < PICTURES; ++n) {
            frames.push_back(noisy_frame(64 + n, 48, static_cast<unsigned>(n)));
            queue_png(queue, frames.back(), (folder.path / (std::to_string(n) + ".png")).string());
            // The frame is drawn into again at once; the queue has its copy.
            SDL_FillRect(frames.back(), nullptr, 0);
            SDL_FreeSurface(frames.back());
            frames.back() = noisy_frame(64 + n, 48, static_cast<unsigned>(n));
        }
        finish_png_queue(queue);
    }
    long files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path)) ++files;
    EXPECT_EQ(files, PICTURES);  // no temporary file left
    for (int n = 0; n < PICTURES; ++n) {
        expect_same_pixels(frames[static_cast<std::size_t>(n)], folder.path / (std::to_string(n) + ".png"));
        SDL_FreeSurface(frames[static_cast<std::size_t>(n)]);
    }
}

TEST(PngQueue, APictureThatCannotBeWrittenStopsTheRunWithItsName) {
    const Folder folder;
    SDL_Surface* frame = noisy_frame(32, 32, 1);
    const std::string missing = (folder.path / "gone" / "1.png").string();
    PngQueue queue;
    queue_png(queue, frame, missing);
    std::string said;
    try {
        // The failure comes with a later picture, or at the end.
        for (int n = 0; n < 100; ++n) queue_png(queue, frame, (folder.path / (std::to_string(n) + ".png")).string());
        finish_png_queue(queue);
    } catch (const std::runtime_error& error) {
        said = error.what();
    }
    EXPECT_NE(said.find(missing), std::string::npos) << said;
    EXPECT_NE(said.find("No such file"), std::string::npos) << said;
    SDL_FreeSurface(frame);
}

}  // namespace
