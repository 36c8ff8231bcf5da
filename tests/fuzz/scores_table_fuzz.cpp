// libFuzzer target for the kept scores' reader: any bytes either make a table
// of sound entries, which written back reads the same, or one short,
// printable problem at a real line, with no entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "practice/score_table.h"
#include "script/challenge_names.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

std::string written(const std::vector<ScoreEntry>& entries) {
    std::string text = "# flightsim best landings 1\n";
    for (const ScoreEntry& e : entries)
        text += e.challenge + "\t" + std::to_string(e.score) + "\t" + e.date + "\t" + e.recording + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    long lines = 1;
    for (const char c : text) lines += c == '\n';
    const ParsedScores parsed = parse_scores(text);
    if (!parsed.problem.empty()) {
        require(parsed.entries.empty());
        require(parsed.problem.starts_with("line ") && parsed.problem.size() < 100);
        const long line = std::strtol(parsed.problem.c_str() + 5, nullptr, 10);
        require(line >= 0 && line <= lines);
        for (const char c : parsed.problem) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        return 0;
    }
    for (const ScoreEntry& e : parsed.entries) {
        require(known_challenge(e.challenge));
        require(e.score >= 0 && e.score <= 100);
        require(e.date.size() == 20);
        require(!e.recording.empty() && e.recording.size() <= 200 && e.recording[0] != '.');
        require(e.recording.find('/') == std::string::npos);
    }
    // What the game writes back reads the same.
    const ParsedScores again = parse_scores(written(parsed.entries));
    require(again.problem.empty() && again.entries.size() == parsed.entries.size());
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        const ScoreEntry& a = again.entries[i];
        const ScoreEntry& b = parsed.entries[i];
        require(a.challenge == b.challenge && a.score == b.score && a.date == b.date && a.recording == b.recording);
    }
    return 0;
}
