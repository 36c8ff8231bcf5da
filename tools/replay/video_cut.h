#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frame/video_file.h"

struct Game;
struct SDL_Surface;

// The part of a flight a video shows: the frames that start at --from or
// after it and before --to. The frames before it are flown undrawn and their
// sound is rendered unheard; at --to the video is finished and the flight
// flies on for the other outputs.
struct VideoCut {
    VideoCut(std::int64_t from, std::optional<std::int64_t> to) : from_ms(from), to_ms(to) {}
    std::int64_t from_ms;
    std::optional<std::int64_t> to_ms;
    VideoFile file;
    std::vector<float> sound;  // the sound track's samples since the last frame
    bool in_frame = false;     // the frame being flown is in the video
    bool started = false;      // a frame is in it
    bool done = false;         // finished
};

// The picture a frame leaves: the frame that ends the game as its end screen showed it.
SDL_Surface* shown_picture(const Game& game);

// Before a frame: whether it is in the video, and drawn. `pictured` (other
// pictures are asked for) keeps every frame drawn, `heard` (a WAV file is
// asked for) the sound rendered after the video.
void before_video_frame(VideoCut& cut, Game& game, bool pictured, bool heard);

// After the frame and its sound: both go into the video when in it.
void after_video_frame(VideoCut& cut, const Game& game, int dt_ms);

// After the flight and its sound's ring-out: the video finished, unless it
// already was. Throws std::runtime_error when no frame was in it.
void end_video(VideoCut& cut, std::int64_t flown_ms);
