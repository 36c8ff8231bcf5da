/*
 * Works out a screenshot's folder and file name from the values passed in, reading neither the
 * environment nor the disk. The first source that gives an absolute path decides the folder; a
 * relative or empty one is passed over as if it were not set.
 */
#include "session/picture_path.h"

#include <cstdio>
#include <stdexcept>

namespace {

// The command's one line without its newline, when it names an absolute folder.
std::optional<std::string> folder_line(const std::optional<std::string>& output) {
    if (!output) return std::nullopt;
    // Without a newline, find gives npos and substr keeps the whole text.
    std::string line = output->substr(0, output->find('\n'));
    if (line.empty() || line[0] != '/') return std::nullopt;
    while (line.size() > 1 && line.back() == '/') line.pop_back();
    return line;
}

}  // namespace

std::string pictures_folder(const char* xdg_pictures_dir, const char* home,
                            const std::optional<std::string>& xdg_user_dir_output) {
    std::string base;
    // Trailing slashes go here as in folder_line, or the comparison below would miss: with HOME
    // "/home/me/" and the command printing "/home/me", the result is
    // "/home/me/Pictures/flightsim".
    std::string home_folder = home && home[0] == '/' ? home : "";
    while (home_folder.size() > 1 && home_folder.back() == '/') home_folder.pop_back();
    if (xdg_pictures_dir && xdg_pictures_dir[0] == '/') {
        base = xdg_pictures_dir;
    } else if (const auto named = folder_line(xdg_user_dir_output); named && *named != home_folder) {
        base = *named;
    } else if (!home_folder.empty()) {
        base = home_folder + "/Pictures";
    } else {
        throw std::runtime_error("no folder for the screenshots: neither XDG_PICTURES_DIR nor HOME is set");
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + PICTURES_SUBFOLDER;
}

std::string picture_name(const std::tm& local, int n) {
    char stamp[32];
    // tm counts years from 1900 and months from 0: tm_year 125 with tm_mon 0 begins the stamp
    // "202501".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string("flightsim-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
}
