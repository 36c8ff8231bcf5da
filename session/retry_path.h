#pragma once

#include <string>

// Where the n-th flight of a session recorded with --record FILE goes (n from
// 2; the first is FILE itself): "name.flight" gives "name-2.flight",
// "name-3.flight"..., the number before the extension, in FILE's folder.
std::string retry_path(const std::string& path, int n);

// The first retry path from the n-th on that names no file yet; `n` is
// moved to its number. A retry never writes over a file.
std::string free_retry_path(const std::string& path, int& n);
