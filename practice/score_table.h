#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The best landings of each challenge, kept between runs in the game's data
// folder: `scores.txt` with one entry a line, and each entry's recording in
// `recordings/`. Every change is made under a lock on the folder and written
// atomically (a temporary file, fsync, rename), so two games that finish at
// once both keep their entry; reading needs only a shared lock, and a folder
// that cannot be written is still read. A file that cannot be read, is not a
// regular file, is larger than MAX_SCORES_BYTES or makes no sense is set
// aside as `scores.txt.bad` (never deleted) and a fresh table begins.

inline constexpr std::size_t KEPT_LANDINGS = 10;
inline constexpr const char* SCORES_FILE = "scores.txt";
inline constexpr const char* RECORDINGS_FOLDER = "recordings";
// The most a table is read to: a full one (10 landings of each challenge,
// lines of at most some 260 bytes) is about 10 KB; a larger file is not a
// table the game wrote, and is set aside.
inline constexpr std::size_t MAX_SCORES_BYTES = 64 * 1024;

struct ScoreEntry {
    std::string challenge;
    int score = 0;
    std::string date;       // UTC, 2026-12-14T16:50:02Z
    std::string recording;  // file name in recordings/
};

// A table's text read: its entries in the file's order, or the problem that
// makes it unusable (`line N: why`), the entries then empty.
struct ParsedScores {
    std::vector<ScoreEntry> entries;
    std::string problem;  // empty when the text made sense
};
ParsedScores parse_scores(const std::string& text);

// $XDG_DATA_HOME/flightsim, else ~/.local/share/flightsim. Throws
// std::runtime_error when neither variable gives a place.
std::string scores_folder();

// The entries of the table, best first within each challenge. A corrupt or
// unreadable table is set aside under the folder's lock and `warning` says
// so in one line; the table is then empty. Throws std::runtime_error only
// when the folder's lock cannot be had.
std::vector<ScoreEntry> load_scores(const std::string& folder, std::string& warning);

// Whether a landing can be added: the folder can be written.
bool scores_writable(const std::string& folder);

// The place (1 for the best) a landing of this score would take among the
// challenge's kept landings; 0 when it would not be kept.
int placement(const std::vector<ScoreEntry>& entries, const std::string& challenge, int score);

// Adds a landing whose recording is already `folder/recordings/entry.recording`;
// a recording that is not kept, or that another entry pushed off the table,
// is removed (only a regular file in a recordings/ folder that is not a
// link). Returns the place it took, 0 when not kept. Throws
// std::runtime_error when the table cannot be written; the landing's
// recording is then removed too.
int add_score(const std::string& folder, const ScoreEntry& entry, std::string& warning);

// Deletes a kept landing (the entry of that challenge, date and recording)
// and its recording, under the folder's lock, the table written atomically;
// the recording only as a regular file in a recordings/ folder that is not a
// link. False when the table holds no such entry. Throws std::runtime_error
// when the table cannot be written.
bool remove_score(const std::string& folder, const ScoreEntry& entry, std::string& warning);

// The table as `flightsim --scores [NAME]` prints it.
std::string scores_text(const std::vector<ScoreEntry>& entries, const std::optional<std::string>& challenge,
                        const std::string& folder);

// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
std::string ordinal(int n);

// Now in the entries' form, and a recording name for a challenge made now.
std::string utc_now();
std::string recording_name(const std::string& challenge, const std::string& date);
