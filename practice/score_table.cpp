#include "practice/score_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "core/challenges.h"
#include "practice/landing_report.h"
#include "files/atomic_write.h"
#include "files/bounded_read.h"
#include "files/set_aside.h"
#include "script/printable.h"

namespace {

constexpr const char* HEADER = "# flightsim best landings 1";

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Makes the folder and its parents, as `mkdir -p` does.
void make_folder(const std::string& path) {
    std::string built;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        built = path.substr(0, at);
        if (built.empty()) continue;
        if (::mkdir(built.c_str(), 0755) != 0 && errno != EEXIST)
            fail("cannot make the folder " + in_quotes(built), errno);
    }
}

// How long a game waits for another to let the folder's lock go: a writer
// holds it for milliseconds, so only a hung game or a stranger holds it longer.
constexpr int LOCK_WAIT_MS = 5000;
constexpr int LOCK_POLL_MS = 10;

enum class LockKind { shared, exclusive };

// The folder's lock: shared while the table is only read, exclusive while it
// is read and written again (or a bad file set aside). `.lock` is opened
// without following a link and must be a regular file. A folder the player
// cannot write is still read, unlocked when its `.lock` cannot be made:
// nothing can change the table there without the same right.
struct FolderLock {
    FolderLock(const std::string& folder, LockKind kind) {
        const std::string path = folder + "/.lock";
        const std::string what = "cannot lock the scores folder " + in_quotes(folder);
        if (kind == LockKind::exclusive) make_folder(folder);
        const int nofollow = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | nofollow, 0644);
        if (fd < 0 && kind == LockKind::shared && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::open(path.c_str(), O_RDONLY | nofollow);
        if (fd < 0) {
            const int error = errno;
            // Nothing to read in a missing folder, nor a lock to take in one that cannot be written.
            if (kind == LockKind::shared && (error == ENOENT || error == EACCES || error == EROFS || error == EPERM))
                return;
            fail(what, error);
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            throw std::runtime_error(what + ": its .lock is not a regular file");
        }
        const int operation = (kind == LockKind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        for (int waited = 0; ::flock(fd, operation) != 0; waited += LOCK_POLL_MS) {
            const int error = errno;
            if (error == EWOULDBLOCK && waited < LOCK_WAIT_MS) {
                // A quit signal cuts the wait short: the game is to end, not wait.
                const timespec pause{0, LOCK_POLL_MS * 1000000L};
                if (::nanosleep(&pause, nullptr) != 0 && errno == EINTR) {
                    ::close(fd);
                    throw std::runtime_error(what + ": another game holds it, and a signal came");
                }
                continue;
            }
            if (error == EINTR) continue;
            ::close(fd);
            if (error == EWOULDBLOCK) throw std::runtime_error(what + ": another game holds it");
            fail(what, error);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (fd >= 0) ::close(fd);  // closing lets the lock go
    }
    int fd = -1;
};

// A recording name the game made: no folder, nothing hidden.
bool plain_name(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

}  // namespace

ParsedScores parse_scores(const std::string& text) {
    std::istringstream in(text);
    ParsedScores p;
    std::string line;
    long number = 0;
    const auto bad = [&](const std::string& why) {
        p.problem = "line " + std::to_string(number) + ": " + why;
        p.entries.clear();
        return p;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != HEADER) return bad("not a scores file");
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        if (fields.size() != 4) return bad("expected 4 fields");
        ScoreEntry e{fields[0], 0, fields[2], fields[3]};
        if (!find_challenge(e.challenge)) return bad("unknown challenge");
        const std::string& s = fields[1];
        if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return bad("score is not a number");
        e.score = std::stoi(s);
        if (e.score > 100) return bad("score over 100");
        if (e.date.size() != 20 || e.date[10] != 'T' || e.date[19] != 'Z') return bad("bad date");
        if (!plain_name(e.recording)) return bad("bad recording name");
        p.entries.push_back(std::move(e));
    }
    if (number == 0) return bad("empty");
    return p;
}

namespace {

// Best first within each challenge, the earlier of equal scores first.
void order(std::vector<ScoreEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        if (a.challenge != b.challenge) return a.challenge < b.challenge;
        if (a.score != b.score) return a.score > b.score;
        return a.date < b.date;
    });
}

enum class TableRead { ok, bad };

// The table in the folder: empty when there is none; `bad` with the problem
// when the file cannot be used.
TableRead read_table(const std::string& folder, std::vector<ScoreEntry>& entries, std::string& problem) {
    entries.clear();
    const BoundedRead read = read_regular_file(folder + "/" + SCORES_FILE, MAX_SCORES_BYTES);
    if (read.status == ReadStatus::missing) return TableRead::ok;
    if (read.status != ReadStatus::ok) {
        problem = read_problem(read, MAX_SCORES_BYTES);
        return TableRead::bad;
    }
    ParsedScores parsed = parse_scores(read.text);
    if (!parsed.problem.empty()) {
        problem = parsed.problem;
        return TableRead::bad;
    }
    entries = std::move(parsed.entries);
    order(entries);
    return TableRead::ok;
}

// Under the exclusive lock: the table, or an empty one after setting a bad
// file aside. False when a bad file could not be set aside: the table must
// not be written over it.
bool read_locked(const std::string& folder, std::vector<ScoreEntry>& entries, std::string& warning) {
    std::string problem;
    if (read_table(folder, entries, problem) == TableRead::ok) return true;
    const std::string path = folder + "/" + SCORES_FILE;
    int error = 0;
    const std::string aside = set_aside(path, error);
    if (aside.empty()) {
        warning = "flightsim: the scores file " + in_quotes(path) + " cannot be used (" + problem +
                  ") nor set aside (" + std::strerror(error) + "); landings are not kept";
        return false;
    }
    warning = "flightsim: the scores file " + in_quotes(path) + " cannot be used (" + problem + "); kept as " +
              in_quotes(aside) + ", a fresh table begins";
    return true;
}

void write_locked(const std::string& folder, const std::vector<ScoreEntry>& entries) {
    const std::string path = folder + "/" + SCORES_FILE;
    std::string text = std::string(HEADER) + "\n";
    for (const ScoreEntry& e : entries)
        text += e.challenge + "\t" + std::to_string(e.score) + "\t" + e.date + "\t" + e.recording + "\n";
    if (const int error = write_file_atomically(path, text, 0644))
        fail("cannot write the scores file " + in_quotes(path), error);
}

// Removes a recording pushed off the table, or not kept. Only a regular file
// in a real recordings/ folder: never through a link planted in its place.
void remove_recording(const std::string& folder, const std::string& name) {
    const int dir = ::open((folder + "/" + RECORDINGS_FOLDER).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    struct stat status;
    if (::fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
        ::unlinkat(dir, name.c_str(), 0);
    ::close(dir);
}

}  // namespace

std::string scores_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/flightsim";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/flightsim";
    throw std::runtime_error("no folder for the scores: neither XDG_DATA_HOME nor HOME is set");
}

std::vector<ScoreEntry> load_scores(const std::string& folder, std::string& warning) {
    std::vector<ScoreEntry> entries;
    std::string problem;
    {
        FolderLock lock(folder, LockKind::shared);
        if (read_table(folder, entries, problem) == TableRead::ok) return entries;
    }
    // A bad file is set aside under the exclusive lock, once read again.
    try {
        FolderLock lock(folder, LockKind::exclusive);
        read_locked(folder, entries, warning);
    } catch (const std::runtime_error& error) {
        const std::string path = folder + "/" + SCORES_FILE;
        warning = "flightsim: the scores file " + in_quotes(path) + " cannot be used (" + problem +
                  ") nor set aside (" + error.what() + "); landings are not kept";
        entries.clear();
    }
    return entries;
}

bool scores_writable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

int placement(const std::vector<ScoreEntry>& entries, const std::string& challenge, int score) {
    int place = 1;
    for (const ScoreEntry& e : entries)
        if (e.challenge == challenge && e.score >= score) ++place;
    return place <= static_cast<int>(KEPT_LANDINGS) ? place : 0;
}

namespace {

// Under the exclusive lock.
int add_locked(const std::string& folder, const ScoreEntry& entry, std::string& warning) {
    std::vector<ScoreEntry> entries;
    if (!read_locked(folder, entries, warning)) {
        remove_recording(folder, entry.recording);
        return 0;
    }
    const int place = placement(entries, entry.challenge, entry.score);
    if (place == 0) {
        remove_recording(folder, entry.recording);
        return 0;
    }
    entries.push_back(entry);
    order(entries);
    // The challenge's landings past the kept number leave with their recordings.
    std::vector<ScoreEntry> kept;
    std::vector<std::string> dropped;
    std::size_t of_challenge = 0;
    for (ScoreEntry& e : entries) {
        if (e.challenge == entry.challenge && ++of_challenge > KEPT_LANDINGS)
            dropped.push_back(e.recording);
        else
            kept.push_back(std::move(e));
    }
    write_locked(folder, kept);
    for (const std::string& name : dropped) remove_recording(folder, name);
    return place;
}

}  // namespace

int add_score(const std::string& folder, const ScoreEntry& entry, std::string& warning) {
    try {
        FolderLock lock(folder, LockKind::exclusive);
        return add_locked(folder, entry, warning);
    } catch (const std::exception&) {
        // Not kept: its recording goes, as a landing off the table does.
        remove_recording(folder, entry.recording);
        throw;
    }
}

bool remove_score(const std::string& folder, const ScoreEntry& entry, std::string& warning) {
    FolderLock lock(folder, LockKind::exclusive);
    std::vector<ScoreEntry> entries;
    if (!read_locked(folder, entries, warning)) return false;
    const auto gone = std::find_if(entries.begin(), entries.end(), [&entry](const ScoreEntry& e) {
        return e.challenge == entry.challenge && e.date == entry.date && e.recording == entry.recording;
    });
    if (gone == entries.end()) return false;
    const std::string recording = gone->recording;
    entries.erase(gone);
    write_locked(folder, entries);
    remove_recording(folder, recording);
    return true;
}

std::string scores_text(const std::vector<ScoreEntry>& entries, const std::optional<std::string>& challenge,
                        const std::string& folder) {
    std::string out;
    for (const Challenge& c : CHALLENGES) {
        if (challenge && *challenge != c.name) continue;
        out += std::string(c.name) + ":\n";
        int place = 0;
        for (const ScoreEntry& e : entries) {
            if (e.challenge != c.name) continue;
            char line[512];
            std::snprintf(line, sizeof line, "  %2d. %3d  %-12s %s  %s/%s/%s\n", ++place, e.score,
                          grade_of(e.score).c_str(), e.date.c_str(), folder.c_str(), RECORDINGS_FOLDER,
                          e.recording.c_str());
            out += line;
        }
        if (place == 0) out += "  no landing kept yet\n";
    }
    return out;
}

std::string ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (n % 10 == 1) suffix = "st";
        if (n % 10 == 2) suffix = "nd";
        if (n % 10 == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string recording_name(const std::string& challenge, const std::string& date) {
    std::string stamp;
    for (char c : date)
        if (c != '-' && c != ':') stamp += c;
    return challenge + "-" + stamp + "-" + std::to_string(::getpid()) + ".flight";
}
