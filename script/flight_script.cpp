/*
 * Turns the text of a flight script into runs of identical frames. Input is taken from the stream
 * in blocks, cut into lines, split into tokens and checked, with settings and the current frame
 * time gathered in the ScriptReader as they are met. read_run stays one frame line ahead of what
 * it returns, so that it can merge neighbours, and parse_script calls it until the end to collect
 * a whole script. Because of this reading ahead, an error in a line just after a run is thrown by
 * the call that was to return that run.
 */
#include "script/flight_script.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "script/challenge_names.h"
#include "script/number_format.h"
#include "script/printable.h"
#include "script/weather_words.h"
#include "world/objectives.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t INPUT_BLOCK = 1 << 16;  // bytes; more than a line's bound
constexpr std::size_t MAX_TOKENS = 5;         // as many as any statement but a frame line takes

// Carriage return counts as a separator, so lines ending in CR LF read like those ending in LF
// alone.
bool separator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Takes the next token off the front of `rest`; false when none is left.
bool next_token(std::string_view& rest, std::string_view& token) {
    std::size_t i = 0;
    while (i < rest.size() && separator(rest[i])) ++i;
    const std::size_t start = i;
    while (i < rest.size() && !separator(rest[i])) ++i;
    // With only separators left the token comes out empty, which is how the end shows.
    token = rest.substr(start, i - start);
    rest.remove_prefix(i);
    return !token.empty();
}

// The first tokens of one line and what follows them; the comment is dropped.
struct Tokens {
    // One slot more than a statement may fill, so that a surplus token is noticed and can be
    // quoted in the error.
    std::array<std::string_view, MAX_TOKENS + 1> token;
    std::size_t count = 0;  // of the first MAX_TOKENS + 1
    // A frame line may name more keys than the array holds, so its keys are walked from here.
    std::string_view rest;  // after the first token
    std::string_view operator[](std::size_t i) const { return token[i]; }
};

// The tokens are views into `line` and last no longer than its text. A blank or comment-only line
// gives a count of 0; "dt 20#slow" gives "dt" and "20".
Tokens tokens_of(std::string_view line) {
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    Tokens tokens;
    std::string_view token;
    if (!next_token(line, token)) return tokens;
    tokens.rest = line;
    tokens.token[tokens.count++] = token;
    while (tokens.count < tokens.token.size() && next_token(line, token)) tokens.token[tokens.count++] = token;
    return tokens;
}

// A plain decimal number within [low, high]; no sign, no spaces, no fraction.
std::uint64_t number(std::string_view token, std::uint64_t low, std::uint64_t high, std::int64_t line,
                     const char* what) {
    if (token.empty() || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw ScriptError(line, std::string(what) + " is not a number: " + in_quotes(token, SHOWN_TOKEN_BYTES));
    // Digits only: no value is a number past 64 bits.
    const std::optional<std::uint64_t> value = whole_number(token);
    if (!value) throw ScriptError(line, std::string(what) + " out of range: " + printable(token, SHOWN_TOKEN_BYTES));
    if (*value < low || *value > high)
        throw ScriptError(line, std::string(what) + " out of range (" + std::to_string(low) + " to " +
                                    std::to_string(high) + "): " + printable(token, SHOWN_TOKEN_BYTES));
    return *value;
}

// Only `token` is folded to lower case, so `word` must already be lower case to match.
bool same_word(std::string_view token, std::string_view word) {
    return token.size() == word.size() && std::equal(token.begin(), token.end(), word.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

void set_key(HeldKeys& keys, std::string_view token, std::int64_t line) {
    const auto key = std::find_if(FLYING_KEYS.begin(), FLYING_KEYS.end(),
                                  [token](const FlyingKey& k) { return same_word(token, k.name); });
    if (key == FLYING_KEYS.end()) throw ScriptError(line, "unknown key " + in_quotes(token, SHOWN_TOKEN_BYTES));
    keys.*key->held = true;
}

// `count` includes the statement word: with 2, "dt" alone needs a value and "dt 20 30" stops at
// "30".
void expect_count(const Tokens& tokens, std::size_t count, std::int64_t line) {
    if (tokens.count < count) throw ScriptError(line, in_quotes(tokens[0], SHOWN_TOKEN_BYTES) + " needs a value");
    if (tokens.count > count) throw ScriptError(line, "unexpected " + in_quotes(tokens[count], SHOWN_TOKEN_BYTES));
}

void expect_before_frames(const ScriptReader& reader, std::string_view word) {
    if (reader.frames_started)
        throw ScriptError(reader.line, "\"" + std::string(word) + "\" must come before the first frame line");
}

WindowSize window_size(const Tokens& tokens, std::int64_t line) {
    expect_count(tokens, 3, line);
    return {static_cast<int>(number(tokens[1], 1, MAX_WINDOW_SIDE, line, "window width")),
            static_cast<int>(number(tokens[2], 1, MAX_WINDOW_SIDE, line, "window height"))};
}

// The frame counts are left out, as they are what merging adds up.
bool same_frames(const FrameRun& a, const FrameRun& b) { return a.dt_ms == b.dt_ms && a.keys == b.keys; }

// The next line without its newline; false at the end of the input. A line
// is never held beyond its bound, so a file without newlines costs no memory.
bool read_line(ScriptReader& r, std::string_view& line) {
    if (r.block.empty()) r.block.resize(INPUT_BLOCK);
    for (;;) {
        const char* start = r.block.data() + r.begin;
        const std::size_t held = r.end - r.begin;
        const void* newline = std::memchr(start, '\n', held);
        // A line is ready at its newline, at the end of the input, or once too much is held.
        // Exactly 4096 bytes without a newline read on, since the next byte may be that newline;
        // 4097 are refused.
        if (newline || held > MAX_SCRIPT_LINE || (r.input_ended && held > 0)) {
            const std::size_t length =
                newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : held;
            ++r.line;
            if (length > MAX_SCRIPT_LINE)
                throw ScriptError(r.line, "line too long (over " + std::to_string(MAX_SCRIPT_LINE) + " bytes)");
            // The view holds until the next call, which may move or overwrite the block.
            line = std::string_view(start, length);
            r.begin += newline ? length + 1 : length;
            if (r.line == 1 && line.starts_with(BYTE_ORDER_MARK)) line.remove_prefix(BYTE_ORDER_MARK.size());
            return true;
        }
        // Nothing is held here, so a final newline does not produce an extra empty line.
        if (r.input_ended) return false;
        // Keep the start of the line, then fill the rest of the block.
        std::memmove(r.block.data(), start, held);
        r.begin = 0;
        r.end = held;
        // At most 4096 bytes are held here, leaving at least 61440 free, so the request is never
        // for zero bytes and a result of 0 means the end. Reading through the buffer leaves the
        // stream's flags alone, hence eofbit is set by hand.
        const std::streamsize got =
            r.in.rdbuf()->sgetn(r.block.data() + r.end, static_cast<std::streamsize>(r.block.size() - r.end));
        if (got <= 0) {
            r.input_ended = true;
            r.in.setstate(std::ios::eofbit);
        } else {
            r.end += static_cast<std::size_t>(got);
        }
    }
}

// Reads statements up to the next frame line, which goes to `frames`; a
// resize met on the way replaces any before it in `resize`, since only the
// last size reaches the frame. False at the end.
bool read_frame_line(ScriptReader& reader, FrameRun& frames, std::optional<WindowSize>& resize) {
    std::string_view text;
    while (read_line(reader, text)) {
        // A repeated line keeps its count and keys, but a `dt` in between may have changed the
        // frame time, so that is taken afresh. Without the frames_started test, a blank line at
        // the top would match the still empty last_frame_text and pass for a frame line.
        if (reader.frames_started && text == reader.last_frame_text) {
            frames = reader.last_frame;
            frames.dt_ms = reader.dt_ms;
            return true;
        }
        const Tokens tokens = tokens_of(text);
        if (tokens.count == 0) continue;
        const std::string_view word = tokens[0];
        const std::int64_t line = reader.line;
        // Allowed anywhere; it holds for the frame lines after it until the next `dt`.
        if (word == "dt") {
            expect_count(tokens, 2, line);
            reader.dt_ms = static_cast<int>(number(tokens[1], 1, MAX_DT_MS, line, "frame time"));
        } else if (word == "target") {
            expect_count(tokens, 2, line);
            expect_before_frames(reader, word);
            if (reader.target) throw ScriptError(line, "\"target\" given twice");
            const auto target = number(tokens[1], MIN_TARGET_ALTITUDE, MAX_TARGET_ALTITUDE, line, "target altitude");
            if (target % 100 != 0)
                throw ScriptError(
                    line, "target altitude is not a multiple of 100: " + printable(tokens[1], SHOWN_TOKEN_BYTES));
            reader.target = static_cast<int>(target);
        } else if (word == "seed") {
            expect_count(tokens, 2, line);
            expect_before_frames(reader, word);
            if (reader.seed) throw ScriptError(line, "\"seed\" given twice");
            reader.seed = number(tokens[1], 0, std::numeric_limits<std::uint64_t>::max(), line, "seed");
        } else if (word == "window") {
            const WindowSize size = window_size(tokens, line);
            expect_before_frames(reader, word);
            if (reader.window) throw ScriptError(line, "\"window\" given twice");
            reader.window = size;
        } else if (word == "start") {
            expect_count(tokens, 2, line);
            expect_before_frames(reader, word);
            if (reader.start) throw ScriptError(line, "\"start\" given twice");
            if (!known_challenge(tokens[1]))
                throw ScriptError(line, "unknown start " + in_quotes(tokens[1], SHOWN_TOKEN_BYTES));
            reader.start = std::string(tokens[1]);
        } else if (word == "weather") {
            // The number of weather words varies, so expect_count does not fit; only a surplus is
            // refused here.
            if (tokens.count > MAX_TOKENS) throw ScriptError(line, "unexpected " + in_quotes(tokens[MAX_TOKENS], SHOWN_TOKEN_BYTES));
            expect_before_frames(reader, word);
            if (reader.weather) throw ScriptError(line, "\"weather\" given twice");
            // The weather error carries no line, so it is rethrown as one that does.
            try {
                reader.weather = weather_from_words({tokens.token.begin() + 1, tokens.token.begin() + tokens.count});
            } catch (const WeatherWordError& error) {
                throw ScriptError(line, error.what());
            }
        } else if (word == "resize") {
            // Only checked and kept here; with no frame line after it, it reaches no run.
            resize = window_size(tokens, line);
        } else if (word[0] >= '0' && word[0] <= '9') {
            frames.frames = static_cast<std::int64_t>(number(word, 1, MAX_LINE_FRAMES, line, "frame count"));
            frames.dt_ms = reader.dt_ms;
            frames.keys = HeldKeys{};
            if (tokens.count < 2) throw ScriptError(line, "no keys: write - for none");
            // The keys are walked twice: first to look for "-", then to set them. "- -" is refused
            // as well.
            bool none = false;
            std::string_view keys = tokens.rest;
            std::string_view key;
            while (next_token(keys, key)) none = none || key == "-";
            if (none && tokens.count > 2) throw ScriptError(line, "\"-\" cannot stand with keys");
            keys = tokens.rest;
            if (!none)
                while (next_token(keys, key)) set_key(frames.keys, key, line);
            reader.frames_started = true;
            // Copied, because `text` points into the block that the next read may change.
            reader.last_frame_text = text;
            reader.last_frame = frames;
            return true;
        } else {
            throw ScriptError(line, "unknown statement " + in_quotes(word, SHOWN_TOKEN_BYTES));
        }
    }
    return false;
}

}  // namespace

// For "5 -", "3 -", "dt 20", "2 -" the first call returns 8 frames at 17 ms and keeps the 2 frames
// at 20 ms for the second.
bool read_run(ScriptReader& reader, FrameRun& run) {
    if (!reader.has_next) {
        reader.next_resize.reset();
        if (!read_frame_line(reader, reader.next, reader.next_resize)) return false;
    }
    run = reader.next;
    reader.resize = reader.next_resize;
    // Cleared before reading on, or this run's resize would be taken for the next one's and stop
    // the merging.
    reader.next_resize.reset();
    reader.has_next = false;
    while (read_frame_line(reader, reader.next, reader.next_resize)) {
        // Subtracting keeps the test itself from overflowing. When the sum would not fit, the line
        // starts a new run, so neighbouring runs can be alike.
        const bool fits = run.frames <= std::numeric_limits<std::int64_t>::max() - reader.next.frames;
        // A resize takes effect before a run's first frame, so it splits even identical frames.
        if (!reader.next_resize && same_frames(run, reader.next) && fits) {
            run.frames += reader.next.frames;
            continue;
        }
        reader.has_next = true;
        break;
    }
    return true;
}

FlightScript parse_script(std::istream& in) {
    ScriptReader reader(in);
    FlightScript script;
    FrameRun run;
    while (read_run(reader, run)) {
        // The run is not yet added, so the size is its index: a resize before the third run is
        // stored with 2.
        if (reader.resize) script.resizes.push_back({script.runs.size(), *reader.resize});
        script.runs.push_back(run);
    }
    // Taken after the loop, so a script without frame lines still yields its settings.
    script.target = reader.target;
    script.seed = reader.seed;
    script.window = reader.window;
    script.start = reader.start;
    script.weather = reader.weather;
    return script;
}
