#include "script/script_source.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <streambuf>

#include "script/printable.h"

namespace {

constexpr std::size_t COPY_BLOCK = 1 << 16;  // bytes

std::string reason(int error) { return error ? std::strerror(error) : "unknown error"; }

[[noreturn]] void cannot(const ScriptSource& source, const char* what, const std::string& why) {
    throw UnreadableScript(source.program + ": cannot " + what + " the flight script " + in_quotes(source.name) + ": " +
                           why);
}

// A failure to write the copy: the program's failure, not the script's.
struct CopyFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives what another stream buffer gives, and writes a copy of it to `copy`
// as it goes, so a stream that can be read only once can be read again.
class CopyingBuffer : public std::streambuf {
   public:
    CopyingBuffer(std::streambuf& source, std::ostream& copy_to, std::string copy_folder)
        : from(source), copy(copy_to), copy_dir(std::move(copy_folder)) {}

   protected:
    int_type underflow() override {
        const std::streamsize got = from.sgetn(block.data(), static_cast<std::streamsize>(block.size()));
        if (got <= 0) return traits_type::eof();
        errno = 0;
        if (!copy.write(block.data(), got)) fail();
        setg(block.data(), block.data(), block.data() + got);
        return traits_type::to_int_type(block[0]);
    }

   public:
    [[noreturn]] void fail() const {
        throw CopyFailure("cannot keep a copy of the flight script in " + in_quotes(copy_dir) + ": " + reason(errno));
    }

   private:
    std::streambuf& from;
    std::ostream& copy;
    std::string copy_dir;
    std::array<char, COPY_BLOCK> block{};
};

// Reads with `read`: a script error, or a failing read of the stream, stops the program.
template <class Read>
auto reading(const ScriptSource& source, Read read) {
    try {
        errno = 0;
        return read();
    } catch (const ScriptError& error) {
        throw UnreadableScript(printable(source.name) + ":" + std::to_string(error.line) + ": " + error.what());
    } catch (const std::ios_base::failure&) {
        cannot(source, "read", reason(errno));
    }
}

// Reads the whole script to check it, and keeps its settings.
void check(ScriptSource& source, std::istream& in) {
    ScriptReader checking(in);
    FrameRun run;
    while (reading(source, [&] { return read_run(checking, run); })) {
    }
    source.settings.target = checking.target;
    source.settings.seed = checking.seed;
    source.settings.window = checking.window;
    source.settings.start = checking.start;
    source.settings.weather = checking.weather;
}

// A temporary file in the temporary folder, open for writing and reading
// and already unlinked, so nothing is left behind whatever happens.
std::string open_copy(std::ofstream& writer, std::ifstream& reader) {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) throw CopyFailure("cannot keep a copy of the flight script: no temporary folder: " + error.message());
    std::string path = (dir / "flightsim-script-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw CopyFailure("cannot keep a copy of the flight script in " + in_quotes(dir.string()) + ": " +
                          reason(errno));
    writer.open(path, std::ios::binary | std::ios::trunc);
    reader.open(path, std::ios::binary);
    unlink(path.c_str());
    close(fd);
    if (!writer || !reader)
        throw CopyFailure("cannot keep a copy of the flight script in " + in_quotes(dir.string()) + ": " +
                          reason(errno));
    return dir.string();
}

// A script that can be read only once: checked while it is copied.
void check_copying(ScriptSource& source, std::istream& in) {
    std::ofstream writer;
    const std::string dir = open_copy(writer, source.file);
    CopyingBuffer copying(*in.rdbuf(), writer, dir);
    std::istream through(&copying);
    check(source, through);
    errno = 0;
    writer.close();
    if (!writer) copying.fail();
}

}  // namespace

void open_script(ScriptSource& source, const std::string& name, const std::string& program,
                 bool dash_is_standard_input) {
    source.name = name;
    source.program = program;
    namespace fs = std::filesystem;
    std::error_code error;
    if (dash_is_standard_input && name == "-") {
        check_copying(source, std::cin);
    } else if (fs::is_directory(name, error)) {
        cannot(source, "open", "it is a folder");
    } else {
        std::ifstream opened;
        errno = 0;
        opened.open(name, std::ios::binary);
        if (!opened) cannot(source, "open", reason(errno));
        if (fs::is_regular_file(name, error)) {
            check(source, opened);
            source.file.swap(opened);
            source.file.clear();
            source.file.seekg(0);
            if (!source.file) cannot(source, "read", "it cannot be read again");
        } else {
            check_copying(source, opened);
        }
    }
    source.reader.emplace(source.file);
}

bool next_run(ScriptSource& source, FrameRun& run, std::optional<WindowSize>& resize) {
    const bool more = reading(source, [&] { return read_run(*source.reader, run); });
    resize = source.reader->resize;
    return more;
}
