#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/atomic_write.h"

// A sound track written as a WAV file: PCM, 16-bit signed little-endian,
// 2 channels (left, right), SAMPLE_RATE samples a second. It is written
// under a unique temporary name in the same folder and takes its name when
// whole, so two programs writing the same file each leave a whole one.
struct WavWriter {
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();  // an unfinished file is removed

    std::string path;
    TemporaryFile temporary;
    std::FILE* file = nullptr;  // on a copy of the temporary file's descriptor
    std::uint64_t frames = 0;   // stereo samples written
    std::vector<std::int16_t> buffer;
};

// Each throws std::runtime_error with the reason.
void open_wav(WavWriter& wav, const std::string& path);
void write_wav(WavWriter& wav, const float* stereo, int frames);
void finish_wav(WavWriter& wav);

// A float sample in [-1, 1] as the file holds it.
std::int16_t pcm16(float sample);
