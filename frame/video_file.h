#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "files/atomic_write.h"

struct SDL_Surface;

// A flight written as a video through ffmpeg: the frames go to it as raw
// RGB on one pipe, the sound as raw PCM on another, and it writes an MP4
// file (H.264 and AAC; lossless, H.264 in RGB and ALAC) under a unique
// temporary name beside the target, which takes the target's name once
// ffmpeg has finished it. The video runs at VIDEO_FPS: each of its frames
// shows the game's frame on screen at that moment, the game's frame n being
// shown from the end of frame n-1 to its own end; the frames' sound plays
// under them, and the last frame stays while the sound rings out.
inline constexpr int VIDEO_FPS = 60;

struct VideoFile {
    VideoFile() = default;
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    ~VideoFile();  // an unfinished video is removed, ffmpeg stopped

    std::string path;  // the target, absolute
    TemporaryFile temporary;
    int w = 0;  // the video's size; frames of another size are fitted into it
    int h = 0;
    pid_t ffmpeg = -1;
    int frames_fd = -1;  // our ends of the pipes, non-blocking
    int sound_fd = -1;
    int messages_fd = -1;  // ffmpeg's standard error, an unlinked file
    // Frames not yet taken by ffmpeg, each w x h RGB and the number of the
    // video's frames it fills. They wait here, a few at most, while ffmpeg
    // asks for sound first (as it does when it starts).
    struct Waiting {
        std::vector<unsigned char> rgb;
        std::int64_t times = 0;
    };
    std::deque<Waiting> waiting;
    std::int64_t frames_waiting = 0;
    std::size_t front_sent = 0;  // bytes of the first waiting frame written
    std::vector<std::vector<unsigned char>> spare;
    SDL_Surface* fitted = nullptr;   // a frame of another size, fitted
    std::string sound;               // PCM bytes ffmpeg has not taken yet
    std::size_t sound_sent = 0;      // of `sound`, the bytes written
    std::int64_t frames = 0;         // the video's frames handed over
    std::int64_t shown_ms = 0;       // the game's time the video has reached
    std::int64_t sound_samples = 0;  // stereo samples handed over
};

// Checks the target, makes its temporary file and starts ffmpeg. Throws
// std::runtime_error with a one-line reason (ffmpeg missing, a target that
// cannot be written).
void open_video(VideoFile& video, const std::string& path, int w, int h, bool lossless);

// The game's frame `picture` (any format and size) was shown for `dt_ms`
// and `stereo` (`frames` samples of left and right) was its sound.
void add_video_frame(VideoFile& video, SDL_Surface* picture, int dt_ms);
void add_video_sound(VideoFile& video, const float* stereo, std::size_t frames);

// Holds the last frame until the sound ends, lets ffmpeg finish and gives
// the file its name. Throws std::runtime_error with ffmpeg's own reason.
void finish_video(VideoFile& video);
