// The settings kept between runs: the file's text read and written, the key
// bindings' clashes, and the file itself (missing, bad, not a file, written
// atomically).
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives an empty string for a file that cannot be opened, so comparing with a text that is not
// empty also proves that the file is there.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Settings, DefaultsAreTodaysKeys) {
    const Settings defaults;
    EXPECT_EQ(defaults.volume, 100);
    EXPECT_FALSE(defaults.mute || defaults.assist || defaults.fullscreen);
    const std::vector<std::pair<Action, std::string>> expected{
        {Action::thrust_up, "Up"},  {Action::thrust_down, "Down"}, {Action::nose_up, "Left"},
        {Action::nose_down, "Right"}, {Action::gear, "W"},         {Action::spoilers, "S"},
        {Action::brakes, "D"},      {Action::flaps_out, "Q"},      {Action::flaps_in, "A"},
        {Action::pause, "P"},       {Action::help, "F1"},          {Action::assist, "F2"},
        {Action::mute, "M"},        {Action::fly_again, "R"},      {Action::screenshot, "F12"},
        {Action::fullscreen, "F11"},
    };
    // Comparing the counts makes a new action fail here until its default key is added to the
    // list.
    ASSERT_EQ(expected.size(), ACTION_COUNT);
    for (const auto& [action, key] : expected) EXPECT_EQ(bound_key(defaults.bindings, action), key);
}

TEST(Settings, ReadsWhatAPersonWrites) {
    // Covers what an editor may leave: comments, blank lines, a Windows line end, tabs, and spaces
    // around the sign or none. In the last line the first "=" separates and the second is the
    // key's name, and "Keypad 8" keeps its inner space.
    const ParsedSettings parsed = parse_settings(
        "# mine\n"
        "\n"
        "  volume =  35 \r\n"
        "mute=yes\n"
        "\tassist = yes\n"
        "fullscreen = no\n"
        "key thrust-up = Keypad 8\n"
        "key thrust-down = =\n");
    ASSERT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.settings.volume, 35);
    EXPECT_TRUE(parsed.settings.mute);
    EXPECT_TRUE(parsed.settings.assist);
    EXPECT_FALSE(parsed.settings.fullscreen);
    EXPECT_EQ(bound_key(parsed.settings.bindings, Action::thrust_up), "Keypad 8");
    EXPECT_EQ(bound_key(parsed.settings.bindings, Action::thrust_down), "=");
    EXPECT_EQ(bound_key(parsed.settings.bindings, Action::gear), "W");  // left out: its default
}

TEST(Settings, AnEmptyTextIsTheDefaults) {
    EXPECT_EQ(parse_settings("").settings, Settings{});
    EXPECT_EQ(parse_settings("# nothing\n\n").problem, "");
}

TEST(Settings, TwoKeysSwappedInTheFileAreNoClash) {
    // After the first line both thrust-up and gear hold W, as gear still has its default. Clashes
    // can therefore be judged only once the whole text is read.
    const ParsedSettings parsed = parse_settings("key thrust-up = W\nkey gear = Up\n");
    ASSERT_EQ(parsed.problem, "");
    EXPECT_EQ(bound_key(parsed.settings.bindings, Action::thrust_up), "W");
    EXPECT_EQ(bound_key(parsed.settings.bindings, Action::gear), "Up");
}

TEST(Settings, SaysWhereAndWhyATextMakesNoSense) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"volume = 101\n", "line 1: volume must be a whole number from 0 to 100"},
        {"volume = -1\n", "line 1: volume must be a whole number from 0 to 100"},
        {"volume = +5\n", "line 1: volume must be a whole number from 0 to 100"},
        {"volume = 5x\n", "line 1: volume must be a whole number from 0 to 100"},
        {"volume =\n", "line 1: volume must be a whole number from 0 to 100"},
        {"\nmute = 1\n", "line 2: mute must be yes or no"},
        {"fullscreen = Yes\n", "line 1: fullscreen must be yes or no"},
        {"volume = 5\nvolume = 6\n", "line 2: volume is given twice"},
        {"colour = red\n", "line 1: no setting is called \"colour\""},
        {"just words\n", "line 1: no \"name = value\""},
        {"key jump = J\n", "line 1: no action is called \"jump\""},
        {"key gear =\n", "line 1: no key given for gear"},
        {"key gear = G\nkey gear = H\n", "line 2: the key of gear is given twice"},
        {"key gear = Pause\n", "line 1: the Pause key always pauses; it cannot be bound to gear"},
        {"key pause = escape\n", "line 1: the Escape key opens the pause menu; it cannot be bound to pause"},
        {"mute = no\x01\n", "line 1: a control character"},
        {"key gear = Up\n", "the key \"Up\" is bound to both thrust-up and gear"},
        {"key gear = q\n", "the key \"q\" is bound to both gear and flaps-out"},
    };
    for (const auto& [text, problem] : cases) EXPECT_EQ(parse_settings(text).problem, problem) << text;
}

TEST(Settings, AKeyTheKeyboardDoesNotKnowMakesNoSense) {
    // The parser asks this function whether a key exists, so the test needs no real keyboard.
    const KnownKey known = [](std::string_view name) { return name != "Nothing"; };
    EXPECT_EQ(parse_settings("key brakes = Nothing\n", known).problem, "line 1: no key is called \"Nothing\"");
    EXPECT_EQ(parse_settings("key brakes = B\n", known).problem, "");
}

TEST(Settings, TheWrittenTextReadsBackTheSame) {
    Settings settings;
    // Values away from the defaults, with volume at its lower end, so that a setting left out of
    // the written text would come back different.
    settings.volume = 0;
    settings.mute = true;
    settings.fullscreen = true;
    // Key names with a space have to survive the writing and the reading.
    ASSERT_EQ(bind_key(settings.bindings, Action::thrust_up, "Left Shift"), "");
    ASSERT_EQ(bind_key(settings.bindings, Action::screenshot, "Print Screen"), "");
    const ParsedSettings parsed = parse_settings(settings_text(settings));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.settings, settings);
    EXPECT_NE(settings_text(settings).find("key thrust-up = Left Shift\n"), std::string::npos);
}

TEST(Bindings, AKeyOfAnotherActionIsRefusedNamingIt) {
    KeyBindings bindings = default_bindings();
    // bind_key returns an empty text when the key is taken and the reason when it is refused. The
    // lower-case "w" still meets gear's W.
    EXPECT_EQ(bind_key(bindings, Action::thrust_up, "w"), "already used by gear");
    EXPECT_EQ(bind_key(bindings, Action::brakes, "F12"), "already used by screenshot");
    EXPECT_EQ(bind_key(bindings, Action::mute, "Pause"), "the Pause key always pauses");
    EXPECT_EQ(bind_key(bindings, Action::gear, "Escape"), "the Escape key opens the pause menu");
    EXPECT_EQ(bind_key(bindings, Action::mute, ""), "no key named");
    // None of the five refusals above may have changed anything.
    EXPECT_EQ(bindings, default_bindings());
    // Its own key again, and a free one, are taken.
    EXPECT_EQ(bind_key(bindings, Action::thrust_up, "Up"), "");
    EXPECT_EQ(bind_key(bindings, Action::thrust_up, "Home"), "");
    EXPECT_EQ(bound_key(bindings, Action::thrust_up), "Home");
    // The freed key may go to another.
    EXPECT_EQ(bind_key(bindings, Action::thrust_down, "Up"), "");
    // thrust-up moved to Home and gave up its first key, so "up" now leads to thrust-down.
    EXPECT_EQ(action_using(bindings, "up", Action::gear), Action::thrust_down);
}

struct SettingsFolder : ::testing::Test {
    void SetUp() override {
        char name[] = "/tmp/flightsim-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        // The flightsim folder in this path is not created here. A test that plants a file makes
        // it first, while the saving test leaves that to save_settings.
        path = folder + "/flightsim/" + SETTINGS_FILE;
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string folder;
    std::string path;
};

TEST_F(SettingsFolder, NoFileIsTheDefaultsWithoutAWord) {
    const LoadedSettings loaded = load_settings(path);
    EXPECT_FALSE(loaded.from_file);
    EXPECT_EQ(loaded.warning, "");
    EXPECT_EQ(loaded.settings, Settings{});
    // Loading must not create the folder either.
    EXPECT_FALSE(fs::exists(folder + "/flightsim"));
}

TEST_F(SettingsFolder, SavedSettingsLoadAgainAndLeaveNoTemporaryFile) {
    Settings settings;
    settings.volume = 40;
    ASSERT_EQ(bind_key(settings.bindings, Action::thrust_up, "T"), "");
    save_settings(path, settings);
    // The second save differs from the first, so the comparison below also shows that the newer
    // one replaced it.
    settings.assist = true;
    save_settings(path, settings);  // over the first
    const LoadedSettings loaded = load_settings(path);
    EXPECT_TRUE(loaded.from_file);
    EXPECT_EQ(loaded.warning, "");
    EXPECT_EQ(loaded.settings, settings);
    // The distance between the iterators is the number of entries in the folder: the settings file
    // alone makes 1, and a leftover temporary file would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder + "/flightsim"), fs::directory_iterator()), 1);
}

TEST_F(SettingsFolder, ABadFileIsKeptAsBadWithOneWarning) {
    fs::create_directories(folder + "/flightsim");
    std::ofstream(path) << "volume = loud\n";
    // With .bad already taken, the new bad file has to move on to .2.bad and leave the older one
    // as it was.
    std::ofstream(path + ".bad") << "an older one\n";
    const LoadedSettings loaded = load_settings(path);
    EXPECT_FALSE(loaded.from_file);
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.warning, "flightsim: the settings file \"" + path +
                                  "\" cannot be used (line 1: volume must be a whole number from 0 to 100); kept as \"" +
                                  path + ".2.bad\", the default settings are used");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(contents(path + ".2.bad"), "volume = loud\n");
    EXPECT_EQ(contents(path + ".bad"), "an older one\n");
}

TEST_F(SettingsFolder, NotARegularFileNorAHugeOneIsRead) {
    fs::create_directories(folder + "/flightsim");
    // A FIFO with no writer: reading it must not wait.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    LoadedSettings loaded = load_settings(path);
    EXPECT_NE(loaded.warning.find("(it is not a regular file)"), std::string::npos) << loaded.warning;
    EXPECT_TRUE(fs::is_fifo(path + ".bad"));

    // The first load moved the FIFO aside, so the path is free for a regular file. This one is 12
    // bytes over the limit but otherwise valid, a long comment and a volume, so only its size can
    // be the reason to refuse it.
    std::ofstream(path) << std::string(MAX_SETTINGS_BYTES, '#') << "\nvolume = 3\n";
    loaded = load_settings(path);
    EXPECT_NE(loaded.warning.find("(larger than 65536 bytes)"), std::string::npos) << loaded.warning;
    // The default and not the 3 from the file: nothing of an oversized file is used.
    EXPECT_EQ(loaded.settings.volume, 100);
}

TEST_F(SettingsFolder, SavingReplacesALinkAndNeverWritesThroughIt) {
    fs::create_directories(folder + "/flightsim");
    const std::string elsewhere = folder + "/elsewhere";
    std::ofstream(elsewhere) << "untouched\n";
    // The link stands where the settings belong. Opening the path for writing would empty the file
    // behind it, so the new file has to take the link's place.
    fs::create_symlink(elsewhere, path);
    save_settings(path, Settings{});
    EXPECT_EQ(contents(elsewhere), "untouched\n");
    // symlink_status looks at the path itself. A plain status would follow a link and report the
    // regular file behind it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(load_settings(path).settings, Settings{});
}

TEST_F(SettingsFolder, PeekingSetsNothingAside) {
    fs::create_directories(folder + "/flightsim");
    std::ofstream(path) << "mute = perhaps\n";
    // A text that makes no sense gives no value, and the file stays in place, where load_settings
    // would have renamed it.
    EXPECT_FALSE(peek_settings(path).has_value());
    EXPECT_TRUE(fs::exists(path));
    // Opening the stream empties the file first, so the bad line is gone.
    std::ofstream(path) << "mute = yes\n";
    ASSERT_TRUE(peek_settings(path).has_value());
    EXPECT_TRUE(peek_settings(path)->mute);
}

TEST(SettingsPath, FollowsTheXdgConfigFolder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the pointers. They serve afterwards
    // only to tell whether the variables were set.
    const std::string old_config = config ? config : "";
    const std::string old_home = home ? home : "";
    ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
    EXPECT_EQ(settings_path(), "/x/conf/flightsim/settings.conf");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(settings_path(), "/home/pilot/.config/flightsim/settings.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no folder to name, which is an error and not an empty path.
    EXPECT_THROW(settings_path(), std::runtime_error);
    // Both variables are unset at this point, so one that was not set before needs no restoring.
    if (config) ::setenv("XDG_CONFIG_HOME", old_config.c_str(), 1);
    if (home) ::setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
