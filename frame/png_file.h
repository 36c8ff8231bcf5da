#pragma once

// A picture written as PNG into a file the caller made (a temporary file of
// files/atomic_write.h), so the picture takes its name only once it is whole.

#include <string>

struct SDL_Surface;

// Writes `picture` as PNG at the open descriptor `fd`, which stays open.
// False, with SDL's or the system's reason in `why`, on a failure.
bool write_png(SDL_Surface* picture, int fd, std::string& why);
