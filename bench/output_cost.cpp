/*
 * Flies the planned flight headless and times how fast its frames can be written out, first as
 * single pictures in two ways, then as one video with sound. Each measurement starts a new game
 * from the same seed and flies the same plan, so the two picture rates differ by the way of
 * writing. The files go to a temporary folder that lasts as long as its measurement. One cost
 * record carries the results to the printing half, which holds them against fixed targets.
 */
#include "bench/output_cost.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "bench/flight_plan.h"
#include "bench/frame_costs.h"
#include "frame/frame.h"
#include "frame/game_state.h"
#include "frame/png_queue.h"
#include "frame/video_file.h"
#include "sound/sound_track.h"

namespace {

namespace fs = std::filesystem;

constexpr WindowSize PNG_SIZE{960, 720};
constexpr WindowSize VIDEO_SIZE{1280, 720};
constexpr long PNG_FRAMES = 600;
// At 17 ms a frame this is 51 s of flight; the 600 picture frames are 10.2 s.
constexpr long VIDEO_FRAMES = 3000;
constexpr int DT_MS = 17;
constexpr double PNG_TARGET_PER_S = 120;
constexpr double VIDEO_TARGET = 1;  // times the flight's own pace

std::unique_ptr<Game> start_game(WindowSize size, std::uint64_t seed) {
    StartOptions start;
    start.W = size.w;
    start.H = size.h;
    start.seed = seed;
    return start_headless(start);
}

void fly(Game& game, const FlightPlan& plan) {
    static const std::vector<WindowEvent> no_events;
    // The counter holds the last frame flown, so the plan is asked for the keys of the one after
    // it. A flight that stops early throws, since the rates are worked out for the full number of
    // frames.
    if (run_frame(game, DT_MS, keys_for_frame(plan, game.flight.frame + 1), no_events) != FrameResult::running)
        throw std::runtime_error("the flight ended at frame " + std::to_string(game.flight.frame));
}

// Named after the process, so that two benchmarks running at once do not share a folder.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("flightsim-bench-pictures-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

std::string picture_path(const Folder& folder, long frame) {
    return (folder.path / ("frame-" + std::to_string(frame) + ".png")).string();
}

// Frames a second over PNG_FRAMES frames, each written by `write`.
template <typename Write>
double pictures_per_s(std::uint64_t seed, const Folder& folder, Write&& write) {
    const auto game = start_game(PNG_SIZE, seed);
    const FlightPlan plan = make_flight_plan();
    // Read once the game and the plan are ready, so only flying and writing are timed.
    const double start = wall_ms();
    for (long n = 1; n <= PNG_FRAMES; ++n) {
        fly(*game, plan);
        write(*game->canvas.frame, picture_path(folder, n));
    }
    // An empty path tells the writer that no more frames come. The call comes before the clock is
    // read again, so pictures still waiting in the queue count too: 600 frames in 4000 ms make 600
    // * 1000 / 4000 = 150 a second.
    write(*game->canvas.frame, "");  // the end: everything written
    return static_cast<double>(PNG_FRAMES) * 1000 / (wall_ms() - start);
}

}  // namespace

OutputCost measure_output_cost(std::uint64_t seed) {
    OutputCost cost;
    cost.png_frames = PNG_FRAMES;
    {
        const Folder folder;
        cost.png_before_per_s = pictures_per_s(seed, folder, [](SDL_Surface& frame, const std::string& path) {
            // Each picture is written before its own call returns, so nothing is left to do at the
            // end.
            if (path.empty()) return;
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(&frame, SDL_PIXELFORMAT_RGB24, 0);
            if (!rgb || IMG_SavePNG(rgb, path.c_str()) != 0) throw std::runtime_error(SDL_GetError());
            SDL_FreeSurface(rgb);
        });
    }
    {
        const Folder folder;
        PngQueue queue;
        cost.png_per_s = pictures_per_s(seed, folder, [&queue](SDL_Surface& frame, const std::string& path) {
            if (path.empty()) {
                finish_png_queue(queue);
            } else {
                queue_png(queue, &frame, path);
            }
        });
        // Read after the queue was finished and before the folder goes, so the last picture is
        // there in full.
        cost.png_kb = static_cast<double>(fs::file_size(picture_path(folder, PNG_FRAMES))) / 1024;
    }

    cost.video_frames = VIDEO_FRAMES;
    cost.video_flown_s = static_cast<double>(VIDEO_FRAMES * DT_MS) / 1000;
    const Folder folder;
    const auto game = start_game(VIDEO_SIZE, seed);
    SoundTrack track;
    std::vector<float> sound;
    track.keep = &sound;
    game->sound = &track.link;
    VideoFile video;
    const double start = wall_ms();
    try {
        open_video(video, (folder.path / "flight.mp4").string(), VIDEO_SIZE.w, VIDEO_SIZE.h, false);
    } catch (const std::runtime_error& error) {
        // The picture figures are still returned; video_wall_s stays empty to say that there was
        // no video.
        std::printf("\n(no video measured: %s)\n", error.what());
        return cost;
    }
    const FlightPlan plan = make_flight_plan();
    for (long n = 1; n <= VIDEO_FRAMES; ++n) {
        fly(*game, plan);
        track_frame(track, DT_MS);
        // The count passed is half the floats, so 1000 floats go as 500. Clearing the vector
        // afterwards keeps the same sound from being passed again with the next frame.
        add_video_sound(video, sound.data(), sound.size() / 2);
        sound.clear();
        add_video_frame(video, game->canvas.frame, DT_MS);
    }
    finish_track(track, false);
    // Passes on what finishing the track added, before the video is closed. Closing is inside the
    // timed span as well.
    add_video_sound(video, sound.data(), sound.size() / 2);
    finish_video(video);
    cost.video_wall_s = (wall_ms() - start) / 1000;
    return cost;
}

bool print_output_cost(const OutputCost& cost) {
    std::printf("\npictures (flightsim-replay --png) of the planned take-off, %ld frames at %dx%d:\n", cost.png_frames,
                PNG_SIZE.w, PNG_SIZE.h);
    std::printf(
        "  %.1f frames a second (%.0f KB a picture); written as before, by SDL_image on the frame's thread: %.1f\n",
        cost.png_per_s, cost.png_kb, cost.png_before_per_s);
    const bool png_met = cost.png_per_s >= PNG_TARGET_PER_S;
    std::printf("  at least %.0f frames a second: %s\n", PNG_TARGET_PER_S, png_met ? "met" : "NOT MET");
    // Tests whether a time is there at all; without one the verdict rests on the pictures alone.
    if (!cost.video_wall_s) return png_met;
    const double pace = cost.video_flown_s / *cost.video_wall_s;
    std::printf("video (flightsim-replay --video) of the planned flight, %ld frames at %dx%d with its sound:\n",
                cost.video_frames, VIDEO_SIZE.w, VIDEO_SIZE.h);
    std::printf("  %.1f s of flight written in %.1f s: %.2fx the flight's own pace\n", cost.video_flown_s,
                *cost.video_wall_s, pace);
    const bool video_met = pace >= VIDEO_TARGET;
    std::printf("  at least as fast as the flight: %s\n", video_met ? "met" : "NOT MET");
    return png_met && video_met;
}
