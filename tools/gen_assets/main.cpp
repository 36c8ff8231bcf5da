// flightsim-gen-assets OUTDIR: draws the game's seven pictures into OUTDIR;
// flightsim-gen-assets --icon FILE: draws the application icon into FILE;
// flightsim-gen-assets --cloud-sheet FILE: the cloud's stretches side by side.
// Everything is computed from fixed numbers, so every run writes the same files.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cloud_sheet.h"
#include "app/asset_dir.h"
#include "pictures.h"
#include "script/command_line.h"
#include "script/printable.h"

namespace {

struct Picture {
    const char* file;
    // Nothing is drawn until this is called. std::function lets the table mix plain functions with
    // lambdas that fix draw_plane's argument.
    std::function<gen::Image()> draw;
};

// Written under a temporary name beside the file and renamed when whole, so
// a failed run never leaves a broken picture behind.
bool save(const gen::Image& image, const std::string& path) {
    const std::string temporary = path + ".tmp";
    std::string error;
    std::error_code ec;
    if (image.save_png(temporary, error)) {
        // The temporary sits in the target's own folder, so the rename never has to cross to
        // another one, and it replaces a picture left by an earlier run.
        std::filesystem::rename(temporary, path, ec);
        if (!ec) return true;
        error = ec.message();
    }
    // Reached when either the write or the rename failed. The reason is already copied into error,
    // so reusing ec here cannot change the message.
    std::filesystem::remove(temporary, ec);
    std::fprintf(stderr, "flightsim-gen-assets: cannot write %s: %s\n", printable(path).c_str(), error.c_str());
    return false;
}

bool save_cloud_sheet(const std::string& path) {
    std::string error;
    if (gen::write_cloud_sheet(path, error)) return true;
    std::fprintf(stderr, "flightsim-gen-assets: cannot write %s: %s\n", printable(path).c_str(), error.c_str());
    return false;
}

constexpr const char* kUsage =
    "usage: flightsim-gen-assets OUTDIR | --icon FILE | --cloud-sheet FILE | -h | --help | --version";

std::string help() {
    return std::string(kUsage) +
           "\n\nDraws the game's seven pictures into the folder OUTDIR, or with --icon\n"
           "the application icon into FILE (a PNG), or with --cloud-sheet the cloud's\n"
           "sixteen stretches as the game makes them, side by side, into FILE (a PNG).\n"
           "Exit status: 0 when written, 1 when a file cannot be written, 2 on a bad command line.\n";
}

// One of: the help, the version, the icon's file, the sheet's file or the folder.
struct Options {
    bool help = false;
    bool version = false;
    std::optional<std::string> icon;
    std::optional<std::string> cloud_sheet;
    // Read by main only when neither optional above is set.
    std::string dir;
};

// Accepts a form only when the argument count fits it exactly, so a normal return has filled one
// member of Options. For example, --icon a.png has argc 3 and sets icon, while --icon alone has
// argc 2, misses that branch and ends in the throw.
Options parse_options(int argc, const char* const* argv) {
    Options options;
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        options.help = true;
    } else if (argc == 2 && first == "--version") {
        options.version = true;
    } else if (argc == 3 && first == "--icon") {
        options.icon = argv[2];
    } else if (argc == 3 && first == "--cloud-sheet") {
        options.cloud_sheet = argv[2];
    } else if (argc != 2 || first.empty() || first[0] == '-') {
        // The order of these tests matters: the two named options come before the general dash
        // test, or a missing file name would be reported as an unknown option.
        throw UsageError(argc == 1                  ? "no folder given"
                         : first == "--icon"        ? "--icon needs one file name"
                         : first == "--cloud-sheet" ? "--cloud-sheet needs one file name"
                         : first.starts_with("-")   ? "unknown option " + in_quotes(first)
                                                    : "only one folder may be given");
    } else {
        options.dir = first;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // A status ends the run here, before anything is drawn; main itself does not look at help or
    // version.
    if (const auto status =
            read_command_line({"flightsim-gen-assets", kUsage, help}, argc, argv, parse_options, options))
        return *status;
    if (options.icon) return save(gen::draw_icon(), *options.icon) ? 0 : 1;
    if (options.cloud_sheet) return save_cloud_sheet(*options.cloud_sheet) ? 0 : 1;
    const std::filesystem::path dir = options.dir;
    std::error_code ec;
    // The folder must exist already, as it is not created here. Passing ec makes a failed lookup
    // count as false instead of throwing.
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "flightsim-gen-assets: not a folder: %s\n", printable(dir.string()).c_str());
        return 1;
    }

    const Picture pictures[] = {
        {GEAR_DOWN_FILE, [] { return gen::draw_plane(true); }},
        {GEAR_UP_FILE, [] { return gen::draw_plane(false); }},
        {CRASH_FILE, gen::draw_crash},
        {AIRPORT_FILE, gen::draw_airport},
        {CLOUD_FILE, gen::draw_cloud},
        {LANDSCAPE_FILE, gen::draw_landscape},
        {CITY_FILE, gen::draw_city},
    };
    // Pictures are drawn and saved one at a time, and the first failure stops the run; those
    // already renamed stay in the folder.
    for (const Picture& picture : pictures) {
        if (!save(picture.draw(), (dir / picture.file).string())) return 1;
    }
    return 0;
}
