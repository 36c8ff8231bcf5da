/*
 * Decides frame by frame what goes into the video. Each frame needs before_video_frame, the flight
 * step, its sound, then after_video_frame, since `in_frame` is set by the first and read by the
 * last. end_video closes the file once the flight is over.
 */
#include "tools/replay/video_cut.h"

#include <cstdio>
#include <stdexcept>

#include "frame/game_state.h"

namespace {

std::string seconds(std::int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ms) / 1000);
    return text;
}

}  // namespace

SDL_Surface* shown_picture(const Game& game) {
    return game.canvas.end_screen ? game.canvas.end_screen : game.canvas.frame;
}

void before_video_frame(VideoCut& cut, Game& game, bool pictured, bool heard) {
    const std::int64_t starts = game.flight.flown_ms;
    const bool past = cut.to_ms && starts >= *cut.to_ms;
    // A cut that never started is left open here, so end_video can report it.
    if (past && cut.started && !cut.done) {
        finish_video(cut.file);
        cut.done = true;
    }
    // With 17 ms frames and --to at 1000, the frame starting at 986 is in and the one at 1003 is
    // out.
    cut.in_frame = !cut.done && !past && starts >= cut.from_ms;
    game.drawing = cut.in_frame || pictured;
    if (cut.done && !heard) game.sound = nullptr;
}

void after_video_frame(VideoCut& cut, const Game& game, int dt_ms) {
    if (cut.in_frame) {
        cut.started = true;
        // The sound first: ffmpeg never waits for sound behind the frames.
        add_video_sound(cut.file, cut.sound.data(), cut.sound.size() / 2);
        add_video_frame(cut.file, shown_picture(game), dt_ms);
    }
    // Cleared for skipped frames too, or their sound would run into the video's first frame.
    cut.sound.clear();
}

void end_video(VideoCut& cut, std::int64_t flown_ms) {
    if (cut.done) return;
    if (!cut.started)
        throw std::runtime_error("no frame of the flight starts from " + seconds(cut.from_ms) +
                                 (cut.to_ms ? " to " + seconds(*cut.to_ms) : "") + " for the video: it ends at " +
                                 seconds(flown_ms));
    // The ring-out after the last frame.
    add_video_sound(cut.file, cut.sound.data(), cut.sound.size() / 2);
    cut.sound.clear();
    finish_video(cut.file);
    cut.done = true;
}
