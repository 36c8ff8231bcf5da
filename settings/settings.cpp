/*
 * Turns settings text into a Settings value and back. parse_settings splits the text into lines,
 * hands each name and value to read_line and stops at the first problem, putting the line number
 * before it; key clashes are looked for after the last line. The settings start as the defaults
 * and are filled in as lines are read, so after a problem they may be half changed and must not be
 * used. settings_text writes the names read_line accepts, so the two have to change together.
 */
#include "settings/settings.h"

#include <charconv>

namespace {

// A word of the file as a warning quotes it: at most this many bytes, so a
// line of any length gives a short warning.
constexpr std::size_t SHOWN_BYTES = 40;
std::string shown(std::string_view word) {
    return word.size() <= SHOWN_BYTES ? std::string(word) : std::string(word.substr(0, SHOWN_BYTES)) + "...";
}

// Every line begins with #, so parse_settings skips the header when it reads the text back.
constexpr const char* HEADER =
    "# flightsim settings, kept between runs. One \"name = value\" a line; a\n"
    "# line left out keeps its default, and deleting the file restores them all.\n"
    "# Keys are named as SDL names them: Up, W, F1, Left Shift, Keypad 8.\n";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Control characters (but the tab) never stand in a line; bytes of UTF-8 may.
bool printable(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it would
        // fall below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) return false;
    }
    return true;
}

std::optional<bool> yes_no(std::string_view value) {
    if (value == "yes") return true;
    if (value == "no") return false;
    return std::nullopt;
}

std::optional<int> volume_value(std::string_view value) {
    int volume = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), volume);
    // from_chars stops at the first character that does not fit: "80x" reads as 80 with `end`
    // short of the text's end, and is refused for that. A number too large for an int sets
    // `error`.
    if (error != std::errc() || end != value.data() + value.size() || value.empty() || value[0] == '+' ||
        volume < 0 || volume > MAX_SETTINGS_VOLUME)
        return std::nullopt;
    return volume;
}

const char* yes_no_word(bool on) { return on ? "yes" : "no"; }

// One line's setting into `settings`; the problem, or empty.
std::string read_line(std::string_view name, std::string_view value, Settings& settings, const KnownKey& known,
                      std::array<bool, ACTION_COUNT + 4>& seen) {
    std::size_t slot = 0;
    if (name.starts_with("key ")) {
        const std::string_view word = trimmed(name.substr(4));
        const auto action = action_named(word);
        if (!action) return "no action is called \"" + shown(word) + "\"";
        slot = index_of(*action);
        if (seen[slot]) return "the key of " + shown(word) + " is given twice";
        seen[slot] = true;
        if (value.empty()) return "no key given for " + shown(word);
        if (known && !known(value)) return "no key is called \"" + shown(value) + "\"";
        // A clash is found once every key is read: swapping two keys in the
        // file passes through no clash.
        settings.bindings.keys[slot] = std::string(value);
        // Unlike a clash, this depends on the one line alone, so it can be reported at once with
        // its line number.
        const std::string reserved = reserved_key(*action, value);
        if (!reserved.empty()) return reserved + "; it cannot be bound to " + shown(word);
        return "";
    }
    // The keys use seen[0] to seen[15], these four seen[16] to seen[19]. Here `slot` is one more
    // than the index, which leaves 0 to mean no match: "mute" gives 16 + 1 + 1 = 18 and marks
    // seen[17]. A fifth name needs a larger `seen` here and in parse_settings.
    const std::array<std::string_view, 4> plain{"volume", "mute", "assist", "fullscreen"};
    for (std::size_t n = 0; n < plain.size(); ++n)
        if (name == plain[n]) slot = ACTION_COUNT + n + 1;
    if (slot == 0) return "no setting is called \"" + shown(name) + "\"";
    if (seen[slot - 1]) return shown(name) + " is given twice";
    seen[slot - 1] = true;
    if (name == "volume") {
        const auto volume = volume_value(value);
        if (!volume) return "volume must be a whole number from 0 to 100";
        settings.volume = *volume;
        return "";
    }
    const auto on = yes_no(value);
    if (!on) return shown(name) + " must be yes or no";
    if (name == "mute") settings.mute = *on;
    if (name == "assist") settings.assist = *on;
    if (name == "fullscreen") settings.fullscreen = *on;
    return "";
}

}  // namespace

ParsedSettings parse_settings(std::string_view text, const KnownKey& known) {
    ParsedSettings parsed;
    std::array<bool, ACTION_COUNT + 4> seen{};
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no newline is left, the rest is the last line, and dropping all of it ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string where = "line " + std::to_string(number) + ": ";
        // This has to come before printable, which would refuse the carriage return that ends each
        // line of a CRLF file.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!printable(line)) {
            parsed.problem = where + "a control character";
            return parsed;
        }
        line = trimmed(line);
        // A # counts only at the start: "volume = 80 # loud" has the value "80 # loud" and is
        // refused.
        if (line.empty() || line.front() == '#') continue;
        // Splitting at the first equals sign lets "key gear = =" name the = key.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            parsed.problem = where + "no \"name = value\"";
            return parsed;
        }
        parsed.problem = read_line(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)),
                                   parsed.settings, known, seen);
        if (!parsed.problem.empty()) {
            parsed.problem = where + parsed.problem;
            return parsed;
        }
    }
    // Actions the file leaves out take part with their default keys: "key gear = S" alone clashes
    // with spoilers, which still has S, unless another line moves spoilers.
    for (const ActionInfo& info : ACTIONS)
        if (const auto other = action_using(parsed.settings.bindings, bound_key(parsed.settings.bindings, info.action),
                                            info.action)) {
            parsed.problem = "the key \"" + bound_key(parsed.settings.bindings, info.action) + "\" is bound to both " +
                             info.word + " and " + ACTIONS[index_of(*other)].word;
            return parsed;
        }
    return parsed;
}

std::string settings_text(const Settings& settings) {
    std::string text = HEADER;
    text += "volume = " + std::to_string(settings.volume) + "\n";
    text += std::string("mute = ") + yes_no_word(settings.mute) + "\n";
    text += std::string("assist = ") + yes_no_word(settings.assist) + "\n";
    text += std::string("fullscreen = ") + yes_no_word(settings.fullscreen) + "\n";
    for (const ActionInfo& info : ACTIONS)
        text += std::string("key ") + info.word + " = " + bound_key(settings.bindings, info.action) + "\n";
    return text;
}
