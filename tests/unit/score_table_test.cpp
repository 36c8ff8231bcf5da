// The best landings kept between runs: order, limits, a bad file set aside,
// and two games writing at once.
#include "practice/score_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Each test gets a new folder of its own on the real file system, with the recordings folder
// already in it, so no table or lock carries over from one test to the next.
struct ScoresFolder : ::testing::Test {
    void SetUp() override {
        char name[] = "/tmp/flightsim-scores-XXXXXX";
        // mkdtemp writes the name it chose over the X's, so the array has to be writable and
        // folder is set only after the call.
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        fs::create_directories(folder + "/" + RECORDINGS_FOLDER);
    }
    // remove_all deletes a link itself and not what it points to, so a test that makes something
    // beside the folder has to remove that on its own.
    void TearDown() override { fs::remove_all(folder); }

    // An entry whose recording exists, as the game leaves it before adding it.
    ScoreEntry landing(const std::string& challenge, int score, int n) {
        // The time grows with n below 3600, so a later landing has a later date: n = 104 gives
        // 16:01:44.
        char date[32];
        std::snprintf(date, sizeof date, "2026-12-14T16:%02d:%02dZ", n / 60 % 60, n % 60);
        // The file name comes from the challenge and n alone, so a test must use each n once per
        // challenge or it overwrites an earlier recording.
        ScoreEntry e{challenge, score, date, challenge + "-" + std::to_string(n) + ".flight"};
        // The unnamed stream is closed at the end of the statement, so the whole recording is on
        // disk before the entry is returned.
        std::ofstream(recording(e)) << "start " << challenge << "\n1 -\n";
        return e;
    }
    std::string recording(const ScoreEntry& e) const { return folder + "/" + RECORDINGS_FOLDER + "/" + e.recording; }

    std::string folder;
};

TEST_F(ScoresFolder, KeepsTheBestTenOfEachChallengeWithTheirRecordings) {
    std::string warning;
    EXPECT_EQ(add_score(folder, landing("glide", 50, 0), warning), 1);
    EXPECT_EQ(add_score(folder, landing("glide", 70, 1), warning), 1);
    EXPECT_EQ(add_score(folder, landing("glide", 60, 2), warning), 2);
    EXPECT_EQ(add_score(folder, landing("glide", 60, 3), warning), 3) << "an equal score places after the earlier";
    // Six landings of 40 after 70, 60, 60 and 50 make ten, so the glide table is now full.
    for (int n = 4; n < 10; ++n) add_score(folder, landing("glide", 40, n), warning);
    EXPECT_EQ(add_score(folder, landing("approach", 10, 10), warning), 1) << "each challenge has its own table";
    // Full: a worse landing is not kept, and its recording goes.
    const ScoreEntry worse = landing("glide", 30, 11);
    // 0 means not kept: 30 is below the last 40 of a full table.
    EXPECT_EQ(add_score(folder, worse, warning), 0);
    EXPECT_FALSE(fs::exists(recording(worse)));
    // A better one pushes the last off, recording and all.
    const ScoreEntry better = landing("glide", 65, 12);
    // 65 goes in between 70 and the two 60s. That makes eleven, and the one to go is glide-9, the
    // latest of the equal 40s.
    EXPECT_EQ(add_score(folder, better, warning), 2);
    EXPECT_FALSE(fs::exists(folder + "/recordings/glide-9.flight"));
    EXPECT_TRUE(fs::exists(recording(better)));
    EXPECT_TRUE(warning.empty()) << warning;

    const auto entries = load_scores(folder, warning);
    // Ten of glide and the one of approach.
    ASSERT_EQ(entries.size(), 11u);
    std::vector<int> glide;
    for (const ScoreEntry& e : entries)
        if (e.challenge == "glide") glide.push_back(e.score);
    // The scores are compared unsorted, so this also checks that a challenge's entries are loaded
    // best first, with glide-9 gone and 65 in.
    EXPECT_EQ(glide, (std::vector<int>{70, 65, 60, 60, 50, 40, 40, 40, 40, 40}));
    // 66 would stand between 70 and 65. Below, another 40 would come after the equal ones, in
    // eleventh place, and so gets 0, while a challenge with no entries gives 1st to a score of 1.
    EXPECT_EQ(placement(entries, "glide", 66), 2);
    EXPECT_EQ(placement(entries, "glide", 40), 0);
    EXPECT_EQ(placement(entries, "circuit", 1), 1);
    const std::string text = scores_text(entries, std::string("approach"), folder);
    EXPECT_NE(text.find("approach:\n   1.  10  D, poor"), std::string::npos) << text;
    EXPECT_EQ(text.find("glide"), std::string::npos);
    EXPECT_NE(scores_text({}, std::nullopt, folder).find("circuit:\n  no landing kept yet"), std::string::npos);
    // No temporary file is left behind.
    for (const auto& item : fs::directory_iterator(folder)) {
        EXPECT_NE(item.path().extension(), ".tmp") << item.path();
        EXPECT_NE(item.path().extension(), ".part") << item.path();
    }
}

TEST_F(ScoresFolder, ABadFileIsKeptAsideAndAFreshTableBegins) {
    const std::string path = folder + "/" + SCORES_FILE;
    // One text for each kind of refusal: no header line, a score of 101, a recording name that
    // leads out of the folder, and an empty file. An empty file counts as bad, whereas a missing
    // one is just a table with no entries.
    const std::string bad_texts[] = {
        "not a table\n",
        "# flightsim best landings 1\nglide\t101\t2026-12-14T16:00:00Z\tglide-1.flight\n",
        "# flightsim best landings 1\nglide\t50\t2026-12-14T16:00:00Z\t../../../etc/passwd\n",
        "",
    };
    int n = 0;
    for (const std::string& text : bad_texts) {
        SCOPED_TRACE(text);
        std::ofstream(path) << text;
        std::string warning;
        EXPECT_TRUE(load_scores(folder, warning).empty());
        EXPECT_NE(warning.find("cannot be used"), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
        // The files set aside in earlier rounds are still there, so each round must find a new
        // name: .bad first, then .2.bad, .3.bad and .4.bad.
        const std::string aside = n == 0 ? path + ".bad" : path + "." + std::to_string(n + 1) + ".bad";
        ++n;
        ASSERT_TRUE(fs::exists(aside)) << warning;
        std::ifstream kept(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "kept as it was";
        // The bad file is moved and not copied, so the next load starts without a table instead of
        // meeting the same file again.
        EXPECT_FALSE(fs::exists(path));
    }
    std::string warning;
    EXPECT_EQ(add_score(folder, landing("circuit", 80, 1), warning), 1);
    EXPECT_EQ(load_scores(folder, warning).size(), 1u);
}

TEST_F(ScoresFolder, TwoGamesFinishingAtOnceLoseNoEntry) {
    // Two processes add their landings as fast as they can, each under the
    // folder's lock: every entry must be there at the end.
    constexpr int PER_GAME = 5;
    pid_t children[2];
    for (int g = 0; g < 2; ++g) {
        children[g] = ::fork();
        ASSERT_GE(children[g], 0);
        // The child leaves by _exit on both paths. If it returned into the test runner, its
        // TearDown would delete the folder while the other process still writes there.
        if (children[g] == 0) {
            std::string warning;
            // Different challenges and numbers from 0 and from 100 keep the recordings apart, and
            // five landings each stay under the limit, so an entry can be missing only because one
            // process overwrote the other's table.
            const char* challenge = g == 0 ? "glide" : "approach";
            for (int n = 0; n < PER_GAME; ++n)
                if (add_score(folder, landing(challenge, 50 + n, g * 100 + n), warning) == 0) ::_exit(1);
            ::_exit(0);
        }
    }
    // Both children must have ended before the table is read, or the count could be taken too
    // early.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string warning;
    EXPECT_EQ(load_scores(folder, warning).size(), 2u * PER_GAME);
    EXPECT_TRUE(warning.empty()) << warning;
}

// Runs `work` in a child that a hang would leave to SIGALRM, as the user
// `nobody` when `unprivileged` (root reads and writes any folder); the child's
// status is whether `work` gave the expected result.
template <typename Work>
void ends_within(int seconds, Work work, bool unprivileged = false) {
    // The work runs in a process of its own because a call stuck in the kernel can't be stopped
    // from within the test, whereas SIGALRM, left at its default action, ends the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(static_cast<unsigned>(seconds));
        // The group is changed first: once the user is no longer root, setgid would be refused.
        // Status 3 makes the check below fail instead of running the work with root's rights.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        bool right = false;
        try {
            right = work();
        } catch (...) {  // the child never goes back to the test runner
        }
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A failed ASSERT returns from this helper only, so the calling test goes on with its next
    // step.
    ASSERT_FALSE(WIFSIGNALED(status)) << "still at the table after " << seconds << " s (signal " << WTERMSIG(status)
                                      << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the table gave another result";
}

TEST_F(ScoresFolder, WhatIsNotARegularFileOrTooLargeIsSetAsideWithoutWaiting) {
    const std::string path = folder + "/" + SCORES_FILE;
    // Opening a fifo for reading normally waits until someone opens it for writing, and nobody
    // does here.
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); };
    // Reading /dev/zero never comes to an end, so a reader that waits for the end of the file
    // would not return.
    const auto zero = [&] { fs::create_symlink("/dev/zero", path); };
    const auto huge = [&] {  // 100 MB, sparse
        { std::ofstream create(path); }
        // truncate lengthens an existing file but doesn't create one, hence the stream opened and
        // closed first. 100 << 20 is 104857600 bytes, nearly all of it a hole that takes no disk
        // space.
        ASSERT_EQ(::truncate(path.c_str(), 100 << 20), 0);
    };
    // One byte over the limit, to check the bound itself and not just sizes far beyond it.
    const auto just_over = [&] { std::ofstream(path) << std::string(MAX_SCORES_BYTES + 1, '\n'); };
    const std::pair<std::function<void()>, std::string> cases[] = {
        {fifo, "it is not a regular file"},
        {zero, "it is not a regular file"},
        {huge, "larger than " + std::to_string(MAX_SCORES_BYTES) + " bytes"},
        {just_over, "larger than " + std::to_string(MAX_SCORES_BYTES) + " bytes"},
    };
    for (const auto& [plant, problem] : cases) {
        SCOPED_TRACE(problem);
        fs::remove_all(folder);
        fs::create_directories(folder + "/" + RECORDINGS_FOLDER);
        plant();
        // The warning is checked inside the child, since its memory is lost when it exits; the
        // parent sees only the status and what changed on disk. The captures have initialisers
        // because C++17 doesn't let a lambda capture a structured binding by plain name.
        ends_within(10, [&folder = folder, &problem = problem] {
            std::string warning;
            return load_scores(folder, warning).empty() &&
                   warning.find("(" + problem + "); kept as") != std::string::npos;
        });
        // exists follows a link to its target, so is_symlink is asked first, about the link
        // itself.
        EXPECT_TRUE(fs::is_symlink(path + ".bad") || fs::exists(path + ".bad")) << "set aside as it was";
        // The table goes on fresh, with the game's landing in it.
        std::string warning;
        EXPECT_EQ(add_score(folder, landing("glide", 70, 1), warning), 1);
        EXPECT_TRUE(warning.empty()) << warning;
        EXPECT_EQ(load_scores(folder, warning).size(), 1u);
    }
    EXPECT_TRUE(fs::exists("/dev/zero")) << "a link's target is never touched";
}

TEST_F(ScoresFolder, NothingIsWrittenThroughALinkPlantedInTheFolder) {
    const std::string victim_dir = folder + "-victim";
    fs::create_directories(victim_dir);
    const std::string victim = victim_dir + "/file";
    std::ofstream(victim) << "mine\n";
    std::string warning;
    EXPECT_EQ(add_score(folder, landing("glide", 50, 0), warning), 1);
    // A link where an older game put its temporary file: the table goes beside it, not through it.
    fs::create_symlink(victim, folder + "/" + SCORES_FILE + "." + std::to_string(::getpid()) + ".tmp");
    EXPECT_EQ(add_score(folder, landing("glide", 60, 1), warning), 1);
    EXPECT_EQ(load_scores(folder, warning).size(), 2u);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine\n");
    // A link at the lock: refused, its target not made, the landing not kept and its recording gone.
    fs::remove(folder + "/.lock");
    // The link points to a file that doesn't exist yet. Opening the lock through it with creation
    // would make that file, which is how the check further down would notice.
    fs::create_symlink(victim_dir + "/made", folder + "/.lock");
    const ScoreEntry refused = landing("glide", 90, 2);
    try {
        add_score(folder, refused, warning);
        ADD_FAILURE() << "a linked lock was followed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("cannot lock the scores folder"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(victim_dir + "/made"));
    // The recording goes even when add_score ends by throwing, so a caller can't count on the file
    // after a failed add.
    EXPECT_FALSE(fs::exists(recording(refused)));
    fs::remove_all(victim_dir);
}

TEST_F(ScoresFolder, ARecordingPushedOffIsNotDeletedThroughALinkedFolder) {
    // recordings/ is a link to a folder elsewhere: kept landings are written
    // there, but one pushed off is left in place rather than deleted through it.
    const std::string elsewhere = folder + "-elsewhere";
    fs::create_directories(elsewhere);
    fs::remove_all(folder + "/" + RECORDINGS_FOLDER);
    fs::create_directory_symlink(elsewhere, folder + "/" + RECORDINGS_FOLDER);
    std::string warning;
    // Equal scores place in the order they were added, so the table fills with glide-0 to glide-9
    // and glide-9 is last.
    for (int n = 0; n < static_cast<int>(KEPT_LANDINGS); ++n) add_score(folder, landing("glide", 50, n), warning);
    const ScoreEntry worse = landing("glide", 10, 20);
    EXPECT_EQ(add_score(folder, worse, warning), 0);
    // The 90 pushes glide-9 out of the table. Its file stays, as does that of the refused 10,
    // while the count below shows that the table itself still keeps to its limit.
    EXPECT_EQ(add_score(folder, landing("glide", 90, 21), warning), 1);
    EXPECT_TRUE(fs::exists(elsewhere + "/" + worse.recording));
    EXPECT_TRUE(fs::exists(elsewhere + "/glide-9.flight"));
    EXPECT_EQ(load_scores(folder, warning).size(), KEPT_LANDINGS);
    fs::remove_all(elsewhere);
}

TEST_F(ScoresFolder, ADeletedLandingLeavesTheTableWithItsRecording) {
    std::string warning;
    const ScoreEntry first = landing("glide", 80, 0);
    const ScoreEntry second = landing("glide", 60, 1);
    const ScoreEntry other = landing("approach", 70, 2);
    for (const ScoreEntry& e : {first, second, other}) add_score(folder, e, warning);
    ASSERT_TRUE(remove_score(folder, first, warning));
    const std::vector<ScoreEntry> left = load_scores(folder, warning);
    ASSERT_EQ(left.size(), 2u);
    for (const ScoreEntry& e : left) EXPECT_NE(e.recording, first.recording);
    EXPECT_FALSE(fs::exists(recording(first)));
    EXPECT_TRUE(fs::exists(recording(second)));
    EXPECT_TRUE(fs::exists(recording(other)));
    // The best of glide is now the 60, placed 1st again by a 70.
    EXPECT_EQ(placement(left, "glide", 70), 1);
    // Removing an entry that isn't in the table gives false and no warning; it is not treated as
    // an error.
    EXPECT_FALSE(remove_score(folder, first, warning)) << "gone already";
    EXPECT_TRUE(warning.empty()) << warning;
}

TEST_F(ScoresFolder, ADeletionNeverFollowsAPlantedLink) {
    // The entry's recording has been replaced by a link to a file elsewhere:
    // the entry goes, the file the link names stays.
    std::string warning;
    const ScoreEntry e = landing("glide", 80, 0);
    add_score(folder, e, warning);
    const std::string victim = folder + "-victim";
    std::ofstream(victim) << "keep me\n";
    fs::remove(recording(e));
    fs::create_symlink(victim, recording(e));
    // The result tells whether the entry was in the table, so it is true even though the
    // recording's name now belongs to a link.
    EXPECT_TRUE(remove_score(folder, e, warning));
    EXPECT_TRUE(load_scores(folder, warning).empty());
    EXPECT_TRUE(fs::exists(victim));
    fs::remove(victim);
}

TEST_F(ScoresFolder, AFolderThatCannotBeWrittenIsStillRead) {
    std::string warning;
    const ScoreEntry kept = landing("glide", 50, 0);
    EXPECT_EQ(add_score(folder, kept, warning), 1);
    EXPECT_TRUE(scores_writable(folder));
    // Without the lock file, the next add has to create one, which a folder without write
    // permission refuses.
    fs::remove(folder + "/.lock");
    // The recording has to be written before the permissions change. The recordings folder is then
    // opened to everyone, so that the unprivileged child can still delete this file when its
    // landing is refused.
    const ScoreEntry refused = landing("glide", 90, 1);
    ::chmod(folder.c_str(), 0555);
    ::chmod((folder + "/" + RECORDINGS_FOLDER).c_str(), 0777);
    ends_within(
        10,
        [&folder = folder] {
            std::string said;
            const std::vector<ScoreEntry> entries = load_scores(folder, said);
            // Reading needs no write permission: the kept entry comes back without a warning, and
            // only scores_writable reports the difference.
            return entries.size() == 1 && entries[0].score == 50 && said.empty() && !scores_writable(folder);
        },
        true);
    ends_within(
        10,
        [&folder = folder, &refused] {
            std::string said;
            try {
                add_score(folder, refused, said);
            } catch (const std::runtime_error& error) {
                return std::string(error.what()).find("Permission denied") != std::string::npos;
            }
            // Reached only if add_score didn't throw, which counts as the wrong result.
            return false;
        },
        true);
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(fs::exists(recording(refused))) << "a landing not kept leaves no recording";
}

TEST_F(ScoresFolder, ABadFileInAFolderAtTheLengthLimitIsLeftWhereItIs) {
    // A folder whose path leaves room for scores.txt but not for scores.txt.bad.
    std::string deep = folder;
    // With a PATH_MAX of 4096, a path has at most 4095 characters and the folder gets 4082:
    // /scores.txt brings it to 4093, which fits, and /scores.txt.bad to 4097, which doesn't. The 2
    // leaves one to spare, since the loop may stop one character short and 4096 is still too long.
    const std::size_t length = PATH_MAX - 1 - std::string("/scores.txt.bad").size() + 2;
    while (deep.size() + 1 < length) {
        // The path is built from parts of at most 200 characters because a single name is usually
        // limited to 255 bytes. The last part takes what remains after its slash.
        const std::size_t part = std::min<std::size_t>(200, length - deep.size() - 1);
        deep += "/" + std::string(part, 'd');
    }
    ASSERT_TRUE(fs::create_directories(deep));
    std::ofstream(deep + "/" + SCORES_FILE) << "not a table\n";
    ends_within(10, [&deep] {
        std::string warning;
        return load_scores(deep, warning).empty() && warning.find("nor set aside") != std::string::npos &&
               warning.find('\n') == std::string::npos;
    });
    EXPECT_TRUE(fs::exists(deep + "/" + SCORES_FILE)) << "left where it is";
}

TEST(Scores, FolderAndOrdinals) {
    const char* saved_data = std::getenv("XDG_DATA_HOME");
    // The value is copied, since setenv may invalidate the pointer that getenv returned.
    const std::string restore = saved_data ? saved_data : "";
    ::setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(scores_folder(), "/tmp/data/flightsim");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/root", 1);
    EXPECT_EQ(scores_folder(), std::string(::getenv("HOME")) + "/.local/share/flightsim");
    // A variable that wasn't set is removed again and not left empty, so later tests in this
    // process find the environment as it was.
    if (saved_data)
        ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // 11, 12 and 13 take th despite their last digits, while 21 and 22 go by the last digit again.
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {10, "10th"},
                                                 {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), text);
}

}  // namespace
