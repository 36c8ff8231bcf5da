#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A sound track written as a WAV file: PCM, 16-bit signed little-endian,
// 2 channels (left, right), SAMPLE_RATE samples a second. It is written
// under a temporary name in the same folder and takes its name when whole.
struct WavWriter {
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();  // an unfinished file is removed

    std::string path;
    std::string temporary;
    std::FILE* file = nullptr;
    std::uint64_t frames = 0;  // stereo samples written
    std::vector<std::int16_t> buffer;
};

// Each throws std::runtime_error with the reason.
void open_wav(WavWriter& wav, const std::string& path);
void write_wav(WavWriter& wav, const float* stereo, int frames);
void finish_wav(WavWriter& wav);

// A float sample in [-1, 1] as the file holds it.
std::int16_t pcm16(float sample);
