// Files the game keeps: read with a bound and without blocking whatever sits
// at the name, and written atomically beside the target, never through a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/atomic_write.h"
#include "files/bounded_read.h"

namespace fs = std::filesystem;

namespace {

struct FilesFolder : ::testing::Test {
    void SetUp() override {
        char name[] = "/tmp/flightsim-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string text_of(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string folder;
};

// Runs `read` in a child that a hang would leave to SIGALRM: a read that
// blocks fails the test instead of holding it up.
template <typename Read>
void ends_within(int seconds, Read read) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(static_cast<unsigned>(seconds));
        bool right = false;
        try {
            right = read();
        } catch (...) {  // the child never goes back to the test runner
        }
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "still reading after " << seconds << " s (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read gave another result";
}

TEST_F(FilesFolder, ReadsARegularFileUpToItsBound) {
    const std::string path = folder + "/table";
    struct Case {
        std::string text;
        std::size_t bound;
        ReadStatus status;
    };
    const Case cases[] = {
        {"", 10, ReadStatus::ok},
        {"0123456789", 10, ReadStatus::ok},
        {"0123456789A", 10, ReadStatus::too_big},
        {std::string(200000, 'x'), 200000, ReadStatus::ok},  // larger than any first guess of the size
        {std::string(200001, 'x'), 200000, ReadStatus::too_big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " bytes, bound " + std::to_string(c.bound));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        const BoundedRead read = read_regular_file(path, c.bound);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.text, c.status == ReadStatus::ok ? c.text : "");
    }
    EXPECT_EQ(read_problem(read_regular_file(path, 10), 10), "larger than 10 bytes");
    EXPECT_EQ(read_regular_file(folder + "/none", 10).status, ReadStatus::missing);
}

TEST_F(FilesFolder, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = folder + "/zero";
    fs::create_symlink("/dev/zero", zero);
    const std::string huge = folder + "/huge";
    { std::ofstream create(huge); }
    ASSERT_EQ(::truncate(huge.c_str(), 100 << 20), 0);  // 100 MB, sparse
    const std::pair<std::string, ReadStatus> cases[] = {
        {fifo, ReadStatus::not_regular},
        {zero, ReadStatus::not_regular},
        {folder, ReadStatus::not_regular},
        {huge, ReadStatus::too_big},
    };
    for (const auto& [path, status] : cases) {
        SCOPED_TRACE(path);
        ends_within(5, [&path = path, status = status] { return read_regular_file(path, 64 * 1024).status == status; });
    }
    EXPECT_EQ(read_problem(read_regular_file(fifo, 10), 10), "it is not a regular file");
}

TEST_F(FilesFolder, WritesAtomicallyNeverThroughALink) {
    const std::string target = folder + "/scores.txt";
    const std::string victim = folder + "/victim";
    std::ofstream(victim) << "mine\n";
    // Links planted at the names an older game used for its temporary file.
    fs::create_symlink(victim, target + "." + std::to_string(::getpid()) + ".tmp");
    fs::create_symlink(victim, folder + "/.scores.txt.part");
    ASSERT_EQ(write_file_atomically(target, "table 1\n", 0644), 0);
    ASSERT_EQ(write_file_atomically(target, "table 2\n", 0644), 0);
    EXPECT_EQ(text_of(target), "table 2\n");
    EXPECT_EQ(text_of(victim), "mine\n");
    EXPECT_FALSE(fs::is_symlink(target));
    // Nothing left beside it but what was there.
    int files = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        ++files;
        if (item.path() != target && item.path() != victim) {
            EXPECT_TRUE(fs::is_symlink(item.path())) << item.path();
        }
    }
    EXPECT_EQ(files, 4);
}

TEST_F(FilesFolder, TwoWritersEachHaveTheirOwnTemporaryFile) {
    const std::string target = folder + "/out.wav";
    TemporaryFile first;
    TemporaryFile second;
    ASSERT_EQ(create_temporary(first, target, 0644), 0);
    ASSERT_EQ(create_temporary(second, target, 0644), 0);
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(fs::path(first.path).parent_path(), fs::path(folder));
    ASSERT_EQ(write_all(first, std::string(10000, 'a')), 0);
    ASSERT_EQ(write_all(second, std::string(20000, 'b')), 0);
    ASSERT_EQ(commit_temporary(second), 0);
    EXPECT_EQ(text_of(target), std::string(20000, 'b'));
    ASSERT_EQ(commit_temporary(first), 0);
    EXPECT_EQ(text_of(target), std::string(10000, 'a')) << "the last rename wins, whole";
    // A writer that gives up leaves nothing.
    TemporaryFile dropped;
    ASSERT_EQ(create_temporary(dropped, target, 0644), 0);
    const std::string name = dropped.path;
    discard_temporary(dropped);
    EXPECT_FALSE(fs::exists(name));
    // A folder that is not there: the error, nothing made.
    TemporaryFile nowhere;
    EXPECT_EQ(create_temporary(nowhere, folder + "/none/out.wav", 0644), ENOENT);
    EXPECT_EQ(nowhere.fd, -1);
}

}  // namespace
