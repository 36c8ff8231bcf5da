#include "frame/video_file.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "script/printable.h"
#include "sound/blocks.h"
#include "sound/wav_file.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX's, for posix_spawnp

namespace {

constexpr int CHANNELS = 2;
constexpr int FRAMES_FD = 3;  // the pipes as ffmpeg sees them: pipe:3 and pipe:4
constexpr int SOUND_FD = 4;
// ffmpeg writes into our temporary file through its descriptor, so the
// file's name (which may look like an option or a protocol) never reaches it.
constexpr int OUTPUT_FD = 5;
constexpr int FIRST_OWN_FD = 10;  // our pipe ends stay clear of the numbers ffmpeg gets
constexpr int PIPE_BYTES = 1 << 20;
constexpr std::size_t MESSAGE_BYTES = 4096;
constexpr std::int64_t MOST_WAITING_FRAMES = 4;
constexpr std::size_t SHOWN_MESSAGE_BYTES = 300;

std::string reason(int error) { return error ? std::strerror(error) : "unknown error"; }

[[noreturn]] void fail(const VideoFile& video, const std::string& why) {
    throw std::runtime_error("cannot write the video " + in_quotes(video.path) + ": " + why);
}

// The last line ffmpeg wrote on its standard error.
std::string ffmpeg_said(const VideoFile& video) {
    std::string text(MESSAGE_BYTES, '\0');
    const off_t end = ::lseek(video.messages_fd, 0, SEEK_END);
    const off_t from = std::max<off_t>(0, end - static_cast<off_t>(MESSAGE_BYTES));
    const ssize_t n = end > 0 ? ::pread(video.messages_fd, text.data(), text.size(), from) : 0;
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t line = text.find_last_of("\r\n");
    if (line != std::string::npos) text.erase(0, line + 1);
    return text;
}

// Waits for ffmpeg; its exit status, or -1 when it was killed.
int wait_ffmpeg(VideoFile& video) {
    int status = 0;
    while (::waitpid(video.ffmpeg, &status, 0) < 0 && errno == EINTR) {
    }
    video.ffmpeg = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// ffmpeg ended with `status` (-1: killed): what it said, as the reason.
[[noreturn]] void ffmpeg_failed(const VideoFile& video, int status) {
    std::string said = ffmpeg_said(video);
    if (said.empty())
        said = status < 0 ? "it was stopped by a signal" : "it ended with status " + std::to_string(status);
    fail(video, "ffmpeg failed: " + printable(said.substr(0, SHOWN_MESSAGE_BYTES)));
}

// ffmpeg stopped taking data.
[[noreturn]] void ffmpeg_stopped(VideoFile& video) {
    close_fd(video.frames_fd);
    close_fd(video.sound_fd);
    ffmpeg_failed(video, wait_ffmpeg(video));
}

// Writes to ffmpeg what it takes, without waiting; until no more than
// `most_frames` frames wait (and, with `all_sound`, no sound), waiting for it.
// Sound and frames each go when ffmpeg takes them, so neither pipe waits on
// the other.
void pump(VideoFile& video, std::int64_t most_frames, bool all_sound) {
    for (;;) {
        const bool frame_left = video.frames_waiting > 0;
        const bool sound_left = video.sound_sent < video.sound.size();
        const bool wait = video.frames_waiting > most_frames || (all_sound && sound_left);
        std::array<pollfd, 2> fds{pollfd{frame_left ? video.frames_fd : -1, POLLOUT, 0},
                                  pollfd{sound_left ? video.sound_fd : -1, POLLOUT, 0}};
        if (::poll(fds.data(), fds.size(), wait ? -1 : 0) < 0) {
            if (errno == EINTR) continue;
            fail(video, reason(errno));
        }
        for (const pollfd& fd : fds)
            if (fd.revents & (POLLERR | POLLHUP | POLLNVAL)) ffmpeg_stopped(video);
        if (fds[1].revents & POLLOUT) {
            const ssize_t n =
                ::write(video.sound_fd, video.sound.data() + video.sound_sent, video.sound.size() - video.sound_sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) ffmpeg_stopped(video);
            if (n > 0) video.sound_sent += static_cast<std::size_t>(n);
        }
        if (fds[0].revents & POLLOUT) {
            VideoFile::Waiting& front = video.waiting.front();
            const ssize_t n =
                ::write(video.frames_fd, front.rgb.data() + video.front_sent, front.rgb.size() - video.front_sent);
            if (n < 0 && errno != EAGAIN && errno != EINTR) ffmpeg_stopped(video);
            if (n > 0) video.front_sent += static_cast<std::size_t>(n);
            if (video.front_sent == front.rgb.size()) {
                video.front_sent = 0;
                --video.frames_waiting;
                // The latest frame stays, for the video's frames it may fill yet.
                if (--front.times == 0 && video.waiting.size() > 1) {
                    video.spare.push_back(std::move(front.rgb));
                    video.waiting.pop_front();
                }
            }
        }
        if (!wait) break;
    }
    // What ffmpeg took is let go of once it is half the waiting sound.
    if (video.sound_sent * 2 >= video.sound.size()) {
        video.sound.erase(0, video.sound_sent);
        video.sound_sent = 0;
    }
}

// The frame queued last fills `frames` more of the video's frames.
void fill_frames(VideoFile& video, std::int64_t frames) {
    if (frames <= 0) return;
    video.waiting.back().times += frames;
    video.frames_waiting += frames;
    video.frames += frames;
    pump(video, MOST_WAITING_FRAMES, false);
}

// A pipe whose reading end goes to ffmpeg; ours non-blocking. Every
// descriptor handed over is kept above the numbers ffmpeg gets, so that
// placing one never closes another.
void open_pipe(VideoFile& video, int& ours, int& theirs) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) fail(video, reason(errno));
    theirs = ::fcntl(ends[0], F_DUPFD_CLOEXEC, FIRST_OWN_FD);
    ours = ::fcntl(ends[1], F_DUPFD_CLOEXEC, FIRST_OWN_FD);
    ::close(ends[0]);
    ::close(ends[1]);
    if (theirs < 0 || ours < 0) fail(video, reason(errno));
    ::fcntl(ours, F_SETFL, O_NONBLOCK);
    ::fcntl(ours, F_SETPIPE_SZ, PIPE_BYTES);  // fewer turns between us and ffmpeg; the default also works
}

std::vector<std::string> ffmpeg_arguments(const VideoFile& video, bool lossless) {
    using Words = std::vector<std::string>;
    Words args{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error"};
    const auto add = [&args](const Words& words) { args.insert(args.end(), words.begin(), words.end()); };
    // Both inputs are raw, their form given: ffmpeg need not look into them
    // first (which would hold it on one pipe while the other fills).
    const Words raw{"-probesize", "32", "-analyzeduration", "0"};
    add(raw);
    add({"-f", "rawvideo", "-pix_fmt", "rgb24", "-framerate", std::to_string(VIDEO_FPS)});
    add({"-video_size", std::to_string(video.w) + "x" + std::to_string(video.h)});
    add({"-i", "pipe:" + std::to_string(FRAMES_FD)});
    add(raw);
    add({"-f", "s16le", "-ar", std::to_string(SAMPLE_RATE), "-ac", std::to_string(CHANNELS)});
    add({"-i", "pipe:" + std::to_string(SOUND_FD)});
    add({"-map", "0:v", "-map", "1:a"});
    if (lossless) {
        add({"-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast"});
        add({"-c:a", "alac"});
    } else {
        add({"-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p"});
        add({"-c:a", "aac", "-b:a", "160k", "-movflags", "+faststart"});
    }
    add({"-f", "mp4", "-y", "file:/proc/self/fd/" + std::to_string(OUTPUT_FD)});
    return args;
}

void start_ffmpeg(VideoFile& video, bool lossless) {
    int frames_in = -1;
    int sound_in = -1;
    open_pipe(video, video.frames_fd, frames_in);
    open_pipe(video, video.sound_fd, sound_in);
    const char* tmpdir = std::getenv("TMPDIR");
    std::string messages =
        std::string(tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp") + "/flightsim-replay-ffmpeg-XXXXXX";
    const int made = ::mkostemp(messages.data(), O_CLOEXEC);
    if (made < 0) fail(video, "no room for ffmpeg's messages: " + reason(errno));
    ::unlink(messages.c_str());
    video.messages_fd = ::fcntl(made, F_DUPFD_CLOEXEC, FIRST_OWN_FD);
    ::close(made);
    const int output = ::fcntl(video.temporary.fd, F_DUPFD_CLOEXEC, FIRST_OWN_FD);
    if (video.messages_fd < 0 || output < 0) fail(video, reason(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, video.messages_fd, STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, frames_in, FRAMES_FD);
    posix_spawn_file_actions_adddup2(&actions, sound_in, SOUND_FD);
    posix_spawn_file_actions_adddup2(&actions, output, OUTPUT_FD);
    // ffmpeg gets the usual broken-pipe signal, whatever ours does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const std::vector<std::string> args = ffmpeg_arguments(video, lossless);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&video.ffmpeg, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(frames_in);
    ::close(sound_in);
    ::close(output);
    if (spawned != 0) {
        video.ffmpeg = -1;
        if (spawned == ENOENT) fail(video, "ffmpeg is not installed (no ffmpeg on PATH)");
        fail(video, "cannot run ffmpeg: " + reason(spawned));
    }
}

}  // namespace

VideoFile::~VideoFile() {
    close_fd(frames_fd);
    close_fd(sound_fd);
    if (ffmpeg > 0) {
        ::kill(ffmpeg, SIGTERM);
        wait_ffmpeg(*this);
    }
    close_fd(messages_fd);
    discard_temporary(temporary);
    if (fitted) SDL_FreeSurface(fitted);
}

void open_video(VideoFile& video, const std::string& path, int w, int h, bool lossless) {
    namespace fs = std::filesystem;
    video.path = path;
    video.w = w;
    video.h = h;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) fail(video, "it is not a regular file");
    if (const int failed = create_temporary(video.temporary, path, 0666)) fail(video, reason(failed));
    // A broken pipe is an error to report, not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    start_ffmpeg(video, lossless);
}

void add_video_sound(VideoFile& video, const float* stereo, std::size_t frames) {
    const std::size_t count = frames * CHANNELS;
    const std::size_t at = video.sound.size();
    video.sound.resize(at + count * sizeof(std::int16_t));
    // The pipe takes the samples little-endian, as this machine is.
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t sample = pcm16(stereo[i]);
        std::memcpy(video.sound.data() + at + i * sizeof sample, &sample, sizeof sample);
    }
    video.sound_samples += static_cast<std::int64_t>(frames);
}

void add_video_frame(VideoFile& video, SDL_Surface* picture, int dt_ms) {
    SDL_Surface* shown = picture;
    // A window resized in the flight: its frames are fitted into the video, keeping their shape.
    if (picture->w != video.w || picture->h != video.h) {
        if (!video.fitted)
            video.fitted = SDL_CreateRGBSurfaceWithFormat(0, video.w, video.h, 32, picture->format->format);
        if (!video.fitted) fail(video, SDL_GetError());
        SDL_FillRect(video.fitted, nullptr, SDL_MapRGB(video.fitted->format, 0, 0, 0));
        const double scale =
            std::min(static_cast<double>(video.w) / picture->w, static_cast<double>(video.h) / picture->h);
        SDL_Rect place{0, 0, std::max(1, static_cast<int>(picture->w * scale)),
                       std::max(1, static_cast<int>(picture->h * scale))};
        place.x = (video.w - place.w) / 2;
        place.y = (video.h - place.h) / 2;
        // Copied, not blended; the frame keeps its own blending for the game.
        SDL_BlendMode blending = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(picture, &blending);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        const int blitted = SDL_BlitScaled(picture, nullptr, video.fitted, &place);
        SDL_SetSurfaceBlendMode(picture, blending);
        if (blitted != 0) fail(video, SDL_GetError());
        shown = video.fitted;
    }
    VideoFile::Waiting frame;
    if (!video.spare.empty()) {
        frame.rgb = std::move(video.spare.back());
        video.spare.pop_back();
    }
    frame.rgb.resize(static_cast<std::size_t>(video.w) * static_cast<std::size_t>(video.h) * 3);
    if (SDL_ConvertPixels(video.w, video.h, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_RGB24,
                          frame.rgb.data(), 3 * video.w) != 0)
        fail(video, SDL_GetError());
    // A frame that filled none of the video's frames was never on screen at one of them.
    if (!video.waiting.empty() && video.waiting.back().times == 0) {
        video.spare.push_back(std::move(video.waiting.back().rgb));
        video.waiting.pop_back();
    }
    video.waiting.push_back(std::move(frame));
    // The video's frame j, at j / VIDEO_FPS s, shows the game's frame on screen then.
    video.shown_ms += dt_ms;
    fill_frames(video, (video.shown_ms * VIDEO_FPS + 999) / 1000 - video.frames);
}

void finish_video(VideoFile& video) {
    // The last frame stays while the sound plays on.
    if (!video.waiting.empty())
        fill_frames(video, (video.sound_samples * VIDEO_FPS + SAMPLE_RATE - 1) / SAMPLE_RATE - video.frames);
    pump(video, 0, true);
    close_fd(video.frames_fd);
    close_fd(video.sound_fd);
    if (const int status = wait_ffmpeg(video)) ffmpeg_failed(video, status);
    if (const int failed = commit_temporary(video.temporary)) fail(video, reason(failed));
}
