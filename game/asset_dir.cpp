/*
 * Changes the process's working directory to the first of three candidate folders that exists and
 * can be entered; relative paths opened afterwards depend on it.
 */
#include "game/asset_dir.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

std::string enter_asset_dir() {
    namespace fs = std::filesystem;
    // Stays empty when SDL knows no base path, and is then skipped below.
    std::string next_to_executable;
    if (char* base = SDL_GetBasePath()) {
        next_to_executable = std::string(base) + "assets";
        SDL_free(base);
    }
    for (const std::string& dir : {next_to_executable, std::string(FLIGHTSIM_INSTALL_ASSETS),
                                   std::string(FLIGHTSIM_SOURCE_ASSETS)}) {
        std::error_code error;
        if (dir.empty() || !fs::is_directory(dir, error)) continue;
        fs::current_path(dir, error);
        if (!error) return dir;
    }
    return {};
}
