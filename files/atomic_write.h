#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Writing a file the game keeps or makes, so a reader only ever sees the old
// file or the new one whole: it is written under a unique temporary name
// beside its target, created new (O_CREAT|O_EXCL|O_NOFOLLOW: never through a
// planted link, never into another writer's file), and renamed over the
// target once it is whole. Two writers of the same target each have their
// own temporary file; the last rename wins, with a whole file.
//
// Each function returns 0, or the errno of what failed.

struct TemporaryFile {
    std::string target;
    std::string path;  // the temporary name: DIR/.NAME.XXXXXX.part
    int fd = -1;       // open for writing until committed or discarded
};

// Creates the temporary file beside `target`, with `mode` (less the umask).
int create_temporary(TemporaryFile& file, const std::string& target, mode_t mode);

// Writes all of `text` at the temporary file's current end.
int write_all(TemporaryFile& file, std::string_view text);

// Flushes the file to the disk, closes it and renames it over the target,
// the rename itself reaching the disk with the folder. On a failure the
// temporary file is removed.
int commit_temporary(TemporaryFile& file);

// Flushes the file to the disk, closes it and gives it the new name `name`
// beside it, never over a file that is there: EEXIST then, and the
// temporary file stays for another name. Any other failure removes it.
int link_temporary(TemporaryFile& file, const std::string& name);

// Closes and removes a temporary file not committed; nothing when none.
void discard_temporary(TemporaryFile& file);

// All of the above for a file written at once.
int write_file_atomically(const std::string& target, std::string_view text, mode_t mode);
