/*
 * Derives numbered file names from one path and looks for the first that is free.
 */
#include "session/retry_path.h"

#include <filesystem>

std::string retry_path(const std::string& path, int n) {
    const std::filesystem::path file(path);
    // Only the last extension counts: "a.b.flight" gives "a.b-2.flight".
    const std::string name = file.stem().string() + "-" + std::to_string(n) + file.extension().string();
    return (file.parent_path() / name).string();
}

// Nothing is created here, so a repeated call gives the same name until a file stands there.
std::string free_retry_path(const std::string& path, int& n) {
    for (;; ++n) {
        std::string candidate = retry_path(path, n);
        std::error_code error;
        // Anything at the name, also a dangling link, keeps it taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
    }
}
