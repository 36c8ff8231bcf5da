#include "practice/score_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/challenges.h"
#include "practice/landing_report.h"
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

// The folder's lock, held while the table is read and written again.
struct FolderLock {
    explicit FolderLock(const std::string& folder) {
        make_folder(folder);
        const std::string path = folder + "/.lock";
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) fail("cannot lock the scores folder " + in_quotes(folder), errno);
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd);
                fail("cannot lock the scores folder " + in_quotes(folder), error);
            }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { ::close(fd); }  // closing lets the lock go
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

struct Parsed {
    std::vector<ScoreEntry> entries;
    std::string problem;  // empty when the file made sense
};

Parsed parse(std::istream& in) {
    Parsed p;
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
    if (in.bad()) return bad("cannot be read");
    if (number == 0) return bad("empty");
    return p;
}

// Best first within each challenge, the earlier of equal scores first.
void order(std::vector<ScoreEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        if (a.challenge != b.challenge) return a.challenge < b.challenge;
        if (a.score != b.score) return a.score > b.score;
        return a.date < b.date;
    });
}

// A name beside the file that holds nothing yet: file.bad, file.2.bad ...
std::string aside_name(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string name = n == 1 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
        struct stat status;
        if (::lstat(name.c_str(), &status) != 0 && errno == ENOENT) return name;
    }
}

// Under the lock: the table, or an empty one after setting a bad file aside.
// False when a bad file could not be set aside: the table must not be
// written over it.
bool read_locked(const std::string& folder, std::vector<ScoreEntry>& entries, std::string& warning) {
    entries.clear();
    const std::string path = folder + "/" + SCORES_FILE;
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::string problem;
    if (!in) {
        if (errno == ENOENT) return true;
        problem = std::strerror(errno ? errno : EIO);
    } else {
        Parsed parsed = parse(in);
        if (parsed.problem.empty()) {
            entries = std::move(parsed.entries);
            order(entries);
            return true;
        }
        problem = parsed.problem;
    }
    const std::string aside = aside_name(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        warning = "flightsim: the scores file " + in_quotes(path) + " cannot be used (" + problem +
                  ") nor set aside (" + std::strerror(errno) + "); landings are not kept";
        return false;
    }
    warning = "flightsim: the scores file " + in_quotes(path) + " cannot be used (" + problem + "); kept as " +
              in_quotes(aside) + ", a fresh table begins";
    return true;
}

void write_locked(const std::string& folder, const std::vector<ScoreEntry>& entries) {
    const std::string path = folder + "/" + SCORES_FILE;
    const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
    std::string text = std::string(HEADER) + "\n";
    for (const ScoreEntry& e : entries)
        text += e.challenge + "\t" + std::to_string(e.score) + "\t" + e.date + "\t" + e.recording + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write the scores file " + in_quotes(temporary), errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            fail("cannot write the scores file " + in_quotes(temporary), error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write the scores file " + in_quotes(temporary), error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail("cannot write the scores file " + in_quotes(path), error);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    FolderLock lock(folder);
    std::vector<ScoreEntry> entries;
    read_locked(folder, entries, warning);
    return entries;
}

int placement(const std::vector<ScoreEntry>& entries, const std::string& challenge, int score) {
    int place = 1;
    for (const ScoreEntry& e : entries)
        if (e.challenge == challenge && e.score >= score) ++place;
    return place <= static_cast<int>(KEPT_LANDINGS) ? place : 0;
}

int add_score(const std::string& folder, const ScoreEntry& entry, std::string& warning) {
    FolderLock lock(folder);
    std::vector<ScoreEntry> entries;
    const std::string recordings = folder + "/" + RECORDINGS_FOLDER + "/";
    if (!read_locked(folder, entries, warning)) {
        ::unlink((recordings + entry.recording).c_str());
        return 0;
    }
    const int place = placement(entries, entry.challenge, entry.score);
    if (place == 0) {
        ::unlink((recordings + entry.recording).c_str());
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
    for (const std::string& name : dropped) ::unlink((recordings + name).c_str());
    return place;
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
