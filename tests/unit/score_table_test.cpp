// The best landings kept between runs: order, limits, a bad file set aside,
// and two games writing at once.
#include "practice/score_table.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct ScoresFolder : ::testing::Test {
    void SetUp() override {
        char name[] = "/tmp/flightsim-scores-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        fs::create_directories(folder + "/" + RECORDINGS_FOLDER);
    }
    void TearDown() override { fs::remove_all(folder); }

    // An entry whose recording exists, as the game leaves it before adding it.
    ScoreEntry landing(const std::string& challenge, int score, int n) {
        char date[32];
        std::snprintf(date, sizeof date, "2026-12-14T16:%02d:%02dZ", n / 60 % 60, n % 60);
        ScoreEntry e{challenge, score, date, challenge + "-" + std::to_string(n) + ".flight"};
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
    for (int n = 4; n < 10; ++n) add_score(folder, landing("glide", 40, n), warning);
    EXPECT_EQ(add_score(folder, landing("approach", 10, 10), warning), 1) << "each challenge has its own table";
    // Full: a worse landing is not kept, and its recording goes.
    const ScoreEntry worse = landing("glide", 30, 11);
    EXPECT_EQ(add_score(folder, worse, warning), 0);
    EXPECT_FALSE(fs::exists(recording(worse)));
    // A better one pushes the last off, recording and all.
    const ScoreEntry better = landing("glide", 65, 12);
    EXPECT_EQ(add_score(folder, better, warning), 2);
    EXPECT_FALSE(fs::exists(folder + "/recordings/glide-9.flight"));
    EXPECT_TRUE(fs::exists(recording(better)));
    EXPECT_TRUE(warning.empty()) << warning;

    const auto entries = load_scores(folder, warning);
    ASSERT_EQ(entries.size(), 11u);
    std::vector<int> glide;
    for (const ScoreEntry& e : entries)
        if (e.challenge == "glide") glide.push_back(e.score);
    EXPECT_EQ(glide, (std::vector<int>{70, 65, 60, 60, 50, 40, 40, 40, 40, 40}));
    EXPECT_EQ(placement(entries, "glide", 66), 2);
    EXPECT_EQ(placement(entries, "glide", 40), 0);
    EXPECT_EQ(placement(entries, "circuit", 1), 1);
    const std::string text = scores_text(entries, std::string("approach"), folder);
    EXPECT_NE(text.find("approach:\n   1.  10  D, poor"), std::string::npos) << text;
    EXPECT_EQ(text.find("glide"), std::string::npos);
    EXPECT_NE(scores_text({}, std::nullopt, folder).find("circuit:\n  no landing kept yet"), std::string::npos);
    // No temporary file is left behind.
    for (const auto& item : fs::directory_iterator(folder)) EXPECT_NE(item.path().extension(), ".tmp") << item.path();
}

TEST_F(ScoresFolder, ABadFileIsKeptAsideAndAFreshTableBegins) {
    const std::string path = folder + "/" + SCORES_FILE;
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
        const std::string aside = n == 0 ? path + ".bad" : path + "." + std::to_string(n + 1) + ".bad";
        ++n;
        ASSERT_TRUE(fs::exists(aside)) << warning;
        std::ifstream kept(aside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "kept as it was";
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
        if (children[g] == 0) {
            std::string warning;
            const char* challenge = g == 0 ? "glide" : "approach";
            for (int n = 0; n < PER_GAME; ++n)
                if (add_score(folder, landing(challenge, 50 + n, g * 100 + n), warning) == 0) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string warning;
    EXPECT_EQ(load_scores(folder, warning).size(), 2u * PER_GAME);
    EXPECT_TRUE(warning.empty()) << warning;
}

TEST(Scores, FolderAndOrdinals) {
    const char* saved_data = std::getenv("XDG_DATA_HOME");
    const std::string restore = saved_data ? saved_data : "";
    ::setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(scores_folder(), "/tmp/data/flightsim");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/root", 1);
    EXPECT_EQ(scores_folder(), std::string(::getenv("HOME")) + "/.local/share/flightsim");
    if (saved_data)
        ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {10, "10th"},
                                                 {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ordinal(n), text);
}

}  // namespace
