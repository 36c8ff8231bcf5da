// flightsim-gen-assets OUTDIR: draws the game's seven pictures into OUTDIR;
// flightsim-gen-assets --icon FILE: draws the application icon into FILE;
// flightsim-gen-assets --cloud-sheet FILE: the cloud's stretches side by side.
// Everything is computed from fixed numbers, so every run writes the same files.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "cloud_sheet.h"
#include "script/printable.h"
#include "pictures.h"

namespace {

struct Picture {
  const char* file;
  std::function<gen::Image()> draw;
};

// Written under a temporary name beside the file and renamed when whole, so
// a failed run never leaves a broken picture behind.
bool save(const gen::Image& image, const std::string& path) {
  const std::string temporary = path + ".tmp";
  std::string error;
  std::error_code ec;
  if (image.save_png(temporary, error)) {
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return true;
    error = ec.message();
  }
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

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && (first == "--help" || first == "-h")) {
    std::printf("%s\n\nDraws the game's seven pictures into the folder OUTDIR, or with --icon\n"
                "the application icon into FILE (a PNG), or with --cloud-sheet the cloud's\n"
                "sixteen stretches as the game makes them, side by side, into FILE (a PNG).\n"
                "Exit status: 0 when written, 1 when a file cannot be written, 2 on a bad command line.\n",
                kUsage);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::puts("flightsim-gen-assets " FLIGHTSIM_VERSION);
    return 0;
  }
  if (argc == 3 && first == "--icon") {
    return save(gen::draw_icon(), argv[2]) ? 0 : 1;
  }
  if (argc == 3 && first == "--cloud-sheet") {
    return save_cloud_sheet(argv[2]) ? 0 : 1;
  }
  if (argc != 2 || first.empty() || first[0] == '-') {
    const std::string why = argc == 1              ? "no folder given"
                            : first == "--icon"    ? "--icon needs one file name"
                            : first == "--cloud-sheet" ? "--cloud-sheet needs one file name"
                            : first.starts_with("-") ? "unknown option \"" + printable(first) + "\""
                                                   : "only one folder may be given";
    std::fprintf(stderr, "flightsim-gen-assets: %s\n%s\n", why.c_str(), kUsage);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "flightsim-gen-assets: not a folder: %s\n", printable(dir.string()).c_str());
    return 1;
  }

  const Picture pictures[] = {
      {"plane_gear_down.png", [] { return gen::draw_plane(true); }},
      {"plane_gear_up.png", [] { return gen::draw_plane(false); }},
      {"crash.png", gen::draw_crash},
      {"airport.png", gen::draw_airport},
      {"cloud1.png", gen::draw_cloud},
      {"pixel_parallax_15.png", gen::draw_landscape},
      {"pixel_parallax_4.png", gen::draw_city},
  };
  for (const Picture& picture : pictures) {
    if (!save(picture.draw(), (dir / picture.file).string())) return 1;
  }
  return 0;
}
