// Where F12's screenshots go and what they are called.
#include "session/picture_path.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Tests how the screenshot folder is chosen from three candidates and how a picture's name is
// built. A candidate that is not an absolute path is passed over for the next one, and the folder
// always ends in flightsim, without a doubled slash or the command's trailing newline.
TEST(PicturePath, FolderFromTheEnvironmentThenXdgUserDirThenHome) {
    struct Case {
        const char* pictures;
        const char* home;
        std::optional<std::string> command;
        std::string folder;
    };
    const std::vector<Case> cases{
        {"/data/pics", "/home/p", "/home/p/Bilder\n", "/data/pics/flightsim"},
        {"/data/pics/", "/home/p", std::nullopt, "/data/pics/flightsim"},
        {"relative", "/home/p", "/home/p/Bilder\n", "/home/p/Bilder/flightsim"},
        {nullptr, "/home/p", "/home/p/Bilder\n", "/home/p/Bilder/flightsim"},
        // xdg-user-dir answers the home folder itself when no pictures folder is set.
        {nullptr, "/home/p", "/home/p\n", "/home/p/Pictures/flightsim"},
        {nullptr, "/home/p/", "/home/p\n", "/home/p/Pictures/flightsim"},
        {nullptr, "/home/p", std::nullopt, "/home/p/Pictures/flightsim"},
        {nullptr, "/home/p", "not a folder\n", "/home/p/Pictures/flightsim"},
        {nullptr, nullptr, "/srv/shots\n", "/srv/shots/flightsim"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictures_folder(c.pictures, c.home, c.command), c.folder) << (c.pictures ? c.pictures : "-");
    EXPECT_THROW(pictures_folder(nullptr, nullptr, std::nullopt), std::runtime_error);
    // A relative home folder is as useless as a missing one, and without any absolute path the
    // choice fails with an exception.
    EXPECT_THROW(pictures_folder("", "relative", std::nullopt), std::runtime_error);
}

TEST(PicturePath, NamedByTheLocalTimeWithANumberWhenTaken) {
    std::tm t{};
    // The C time structure counts years from 1900 and months from 0, so the name has to add both
    // back: 126 and 0 become 2026 and 01. Number 1 gets no suffix; numbering shows from 2 on.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;  // January
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(picture_name(t, 1), "flightsim-20260105-070809.png");
    EXPECT_EQ(picture_name(t, 2), "flightsim-20260105-070809-2.png");
    EXPECT_EQ(picture_name(t, 13), "flightsim-20260105-070809-13.png");
}

}  // namespace
