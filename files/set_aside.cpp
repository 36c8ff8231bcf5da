#include "files/set_aside.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string set_aside(const std::string& path, int& error) {
    for (int n = 1; n <= SET_ASIDE_TRIES; ++n) {
        const std::string aside = n == 1 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
        // link() fails rather than replace, so two games never take the
        // same name; it takes a link as it is, not what it points to.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename once the name is free.
        struct stat status{};
        if (::lstat(aside.c_str(), &status) == 0) continue;
        // A name too long, a folder that cannot be searched: no later name does better.
        if (errno != ENOENT || ::rename(path.c_str(), aside.c_str()) != 0) {
            error = errno;
            return "";
        }
        return aside;
    }
    error = EEXIST;
    return "";
}
