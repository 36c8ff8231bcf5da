// flightsim-gen-assets OUTDIR: draws the game's seven pictures into OUTDIR.
// Everything is computed from fixed numbers, so every run writes the same files.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "pictures.h"

namespace {

struct Picture {
  const char* file;
  std::function<gen::Image()> draw;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: flightsim-gen-assets OUTDIR\n");
    return 1;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "flightsim-gen-assets: not a folder: %s\n", dir.string().c_str());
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
    const std::string path = (dir / picture.file).string();
    std::string error;
    if (!picture.draw().save_png(path, error)) {
      std::fprintf(stderr, "flightsim-gen-assets: cannot write %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
