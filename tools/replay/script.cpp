/*
 * Parses a flight script line by line into a FlightScript: an optional target and seed, then runs
 * of frames with their held keys. Each line loses its comment, is split into tokens and is handled
 * according to its first token. The frame time is carried in a local variable from dt statements
 * into the segments that follow, while target and seed are refused once a segment exists. A bad
 * line throws ScriptError with its number, so no partial script gets out.
 */
#include "tools/replay/script.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

namespace {

constexpr int DEFAULT_DT_MS = 17;
constexpr int MAX_DT_MS = 10000;
// Limits one frame line, not the sum over the script.
constexpr long MAX_FRAMES = 10000000;

// Carriage returns count as spaces, so files with CRLF line ends parse the same. A blank line
// gives an empty list.
std::vector<std::string> tokens_of(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A plain decimal number within [low, high]; no sign, no spaces, no fraction.
std::uint64_t number(const std::string& token, std::uint64_t low, std::uint64_t high, int line,
                     const char* what) {
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw ScriptError(line, std::string(what) + " is not a number: \"" + token + "\"");
    std::uint64_t value = 0;
    for (char c : token) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit of 5 gives the largest 64-bit value and
        // passes, while 6 is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            throw ScriptError(line, std::string(what) + " out of range: " + token);
        value = value * 10 + digit;
    }
    if (value < low || value > high)
        throw ScriptError(line, std::string(what) + " out of range (" + std::to_string(low) + " to " +
                                    std::to_string(high) + "): " + token);
    return value;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Case is ignored for keys, but statement words are compared as written, so DT is unknown. A key
// named twice is simply set again.
void set_key(HeldKeys& keys, const std::string& token, int line) {
    const std::string key = lower(token);
    bool* slot = key == "up"      ? &keys.up
                 : key == "down"  ? &keys.down
                 : key == "left"  ? &keys.left
                 : key == "right" ? &keys.right
                 : key == "w"     ? &keys.w
                 : key == "s"     ? &keys.s
                 : key == "d"     ? &keys.d
                 : key == "q"     ? &keys.q
                 : key == "a"     ? &keys.a
                                  : nullptr;
    if (!slot) throw ScriptError(line, "unknown key \"" + token + "\"");
    *slot = true;
}

// Needs at least one token, as the messages read tokens[0]; count includes the statement word
// itself.
void expect_count(const std::vector<std::string>& tokens, std::size_t count, int line) {
    if (tokens.size() < count) throw ScriptError(line, "\"" + tokens[0] + "\" needs a value");
    if (tokens.size() > count) throw ScriptError(line, "unexpected \"" + tokens[count] + "\"");
}

}  // namespace

FlightScript parse_script(std::istream& in) {
    FlightScript script;
    int dt_ms = DEFAULT_DT_MS;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Blank and comment lines count too, so the number in an error matches the file.
        ++line;
        if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        const auto tokens = tokens_of(text);
        if (tokens.empty()) continue;
        const std::string& word = tokens[0];
        const bool before_frames = script.segments.empty();
        if (word == "dt") {
            expect_count(tokens, 2, line);
            // Holds until the next dt. The lines "dt 20", "50 up", "dt 10", "30 -" give 50 frames
            // of 20 ms and then 30 of 10 ms.
            dt_ms = static_cast<int>(number(tokens[1], 1, MAX_DT_MS, line, "frame time"));
        } else if (word == "target") {
            expect_count(tokens, 2, line);
            if (!before_frames) throw ScriptError(line, "\"target\" must come before the first frame line");
            if (script.target) throw ScriptError(line, "\"target\" given twice");
            const auto target = number(tokens[1], 1000, 3000, line, "target altitude");
            // 1500 passes; 1250 leaves 50 and is refused.
            if (target % 100 != 0) throw ScriptError(line, "target altitude is not a multiple of 100: " + tokens[1]);
            script.target = static_cast<int>(target);
        } else if (word == "seed") {
            expect_count(tokens, 2, line);
            if (!before_frames) throw ScriptError(line, "\"seed\" must come before the first frame line");
            if (script.seed) throw ScriptError(line, "\"seed\" given twice");
            script.seed = number(tokens[1], 0, std::numeric_limits<std::uint64_t>::max(), line, "seed");
        } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            ScriptSegment segment;
            segment.frames = static_cast<long>(number(word, 1, MAX_FRAMES, line, "frame count"));
            segment.dt_ms = dt_ms;
            if (tokens.size() < 2) throw ScriptError(line, "no keys: write - for none");
            // The - must be the only token after the count; even two of them are refused.
            const bool none = std::any_of(tokens.begin() + 1, tokens.end(), [](const std::string& t) { return t == "-"; });
            if (none && tokens.size() > 2) throw ScriptError(line, "\"-\" cannot stand with keys");
            if (!none)
                for (std::size_t i = 1; i < tokens.size(); ++i) set_key(segment.keys, tokens[i], line);
            script.segments.push_back(segment);
        } else {
            throw ScriptError(line, "unknown statement \"" + word + "\"");
        }
    }
    return script;
}
