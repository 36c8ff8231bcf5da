#include "app/asset_dir.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace {

// Any entry of an image's name counts, also one that cannot be opened (a
// broken or looping link, a folder): loading it then says what is wrong,
// rather than the game quietly taking the images from elsewhere.
bool holds_an_image(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* name : IMAGE_FILES) {
        const fs::file_type type = fs::symlink_status(dir / name, error).type();
        if (type != fs::file_type::not_found && type != fs::file_type::none) return true;
    }
    return false;
}

}  // namespace

std::string enter_asset_dir() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (!error && holds_an_image(here)) return here.string();

    std::string next_to_executable;
    std::string installed_beside;  // bin/../share/flightsim/assets, wherever the prefix was
    if (char* base = SDL_GetBasePath()) {
        next_to_executable = std::string(base) + "assets";
        installed_beside = std::string(base) + FLIGHTSIM_ASSETS_FROM_BIN;
        SDL_free(base);
    }
    for (const std::string& dir : {next_to_executable, installed_beside, std::string(FLIGHTSIM_INSTALL_ASSETS),
                                   std::string(FLIGHTSIM_SOURCE_ASSETS)}) {
        if (dir.empty() || !fs::is_directory(dir, error)) continue;
        fs::current_path(dir, error);
        if (!error) return dir;
    }
    return {};
}
