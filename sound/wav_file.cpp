/*
 * Turns float stereo blocks into a 16-bit PCM WAV file that appears under its final name only once
 * complete. open_wav must come first and puts a header with zero sizes into a temporary file;
 * write_wav then appends converted samples and counts frames; finish_wav rewrites the header from
 * that count, closes the stream and commits the temporary file. Failures leave as exceptions that
 * name the path, and the destructor clears up what is left.
 */
#include "sound/wav_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "sound/blocks.h"

namespace {

constexpr int CHANNELS = 2;
constexpr int BYTES_PER_SAMPLE = 2;
constexpr std::uint64_t HEADER_BYTES = 44;
// Keeps the 32-bit size fields from wrapping: the RIFF size is the data size plus 36, which still
// fits at this limit.
constexpr std::uint64_t MAX_DATA_BYTES = 0xffffffffull - HEADER_BYTES;

// An error of 0 means the failing call set no errno, which is why callers clear errno first.
std::string reason(int error) { return error ? std::strerror(error) : "unknown error"; }

// Low byte first whatever the machine's order: 0x1234 is stored as 0x34, 0x12.
void put16(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* at, std::uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
}

// The tags are four bytes each with no terminator, as the format has them.
// NOLINTBEGIN(bugprone-not-null-terminated-result)
void write_header(std::FILE* file, std::uint32_t data_bytes) {
    unsigned char h[HEADER_BYTES];
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the tag and itself, 8 of the 44 header bytes; 4000 bytes of data
    // give 4036.
    put32(h + 4, data_bytes + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, CHANNELS);
    put32(h + 24, SAMPLE_RATE);
    put32(h + 28, SAMPLE_RATE * CHANNELS * BYTES_PER_SAMPLE);
    put16(h + 32, CHANNELS * BYTES_PER_SAMPLE);
    put16(h + 34, 8 * BYTES_PER_SAMPLE);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, data_bytes);
    if (std::fwrite(h, 1, sizeof h, file) != sizeof h) throw std::runtime_error(reason(errno));
}
// NOLINTEND(bugprone-not-null-terminated-result)

[[noreturn]] void fail(const WavWriter& wav, const std::string& why) {
    throw std::runtime_error("cannot write the sound track \"" + wav.path + "\": " + why);
}

}  // namespace

WavWriter::~WavWriter() {
    if (file) std::fclose(file);
    discard_temporary(temporary);
}

// Clamping comes before scaling so that loud peaks flatten instead of overflowing; the results run
// from -32767 to 32767.
std::int16_t pcm16(float sample) {
    const float scaled = std::nearbyint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    return static_cast<std::int16_t>(scaled);
}

void open_wav(WavWriter& wav, const std::string& path) {
    namespace fs = std::filesystem;
    wav.path = path;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A path that does not exist yet passes; an existing folder or device is refused before
    // anything is created.
    if (fs::exists(status) && !fs::is_regular_file(status)) fail(wav, "it is not a regular file");
    if (const int failed = create_temporary(wav.temporary, path, 0666)) fail(wav, reason(failed));
    // The stream writes through its own descriptor; the temporary file keeps
    // the first, to flush, rename or remove it.
    const int own = ::dup(wav.temporary.fd);
    errno = 0;
    wav.file = own >= 0 ? ::fdopen(own, "wb") : nullptr;
    if (!wav.file) {
        // Saved at once, since the cleanup calls below may change errno.
        const int failed = errno;
        if (own >= 0) ::close(own);
        discard_temporary(wav.temporary);
        fail(wav, reason(failed));
    }
    try {
        write_header(wav.file, 0);
    } catch (const std::runtime_error& e) {
        fail(wav, e.what());
    }
}

void write_wav(WavWriter& wav, const float* stereo, int frames) {
    const std::size_t count = static_cast<std::size_t>(frames) * CHANNELS;
    // Checked in 64 bits before anything is written, so a refused block leaves the count
    // unchanged.
    if ((wav.frames + static_cast<std::uint64_t>(frames)) * CHANNELS * BYTES_PER_SAMPLE > MAX_DATA_BYTES)
        fail(wav, "the flight is too long for a WAV file");
    wav.buffer.resize(count);
    for (std::size_t i = 0; i < count; ++i) wav.buffer[i] = pcm16(stereo[i]);
    // The file is little-endian, as this machine is.
    errno = 0;
    if (std::fwrite(wav.buffer.data(), sizeof(std::int16_t), count, wav.file) != count) fail(wav, reason(errno));
    wav.frames += static_cast<std::uint64_t>(frames);
}

void finish_wav(WavWriter& wav) {
    errno = 0;
    if (std::fseek(wav.file, 0, SEEK_SET) != 0) fail(wav, reason(errno));
    try {
        // The cast loses nothing, as write_wav keeps the total within MAX_DATA_BYTES.
        write_header(wav.file, static_cast<std::uint32_t>(wav.frames * CHANNELS * BYTES_PER_SAMPLE));
    } catch (const std::runtime_error& e) {
        fail(wav, e.what());
    }
    // Closing flushes buffered samples, so a full disk may show only here; the commit must wait
    // for it.
    const int closed = std::fclose(wav.file);
    const int close_error = errno;
    // Cleared even when closing failed, or the destructor would close the stream twice.
    wav.file = nullptr;
    if (closed != 0) {
        discard_temporary(wav.temporary);
        fail(wav, reason(close_error));
    }
    if (const int failed = commit_temporary(wav.temporary)) fail(wav, reason(failed));
}
