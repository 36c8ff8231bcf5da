/*
 * Turns arbitrary bytes into text fit for one line of a terminal message. printable walks the
 * input once: plain ASCII passes through, other bytes go to utf8_character, and what that refuses
 * or invisible matches is replaced by an escape. Each piece is measured before it is added, so it
 * is shown whole or not at all.
 */
#include "script/printable.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* ELLIPSIS = "...";

// Characters that show nothing or reorder what follows them on a terminal.
bool invisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

// Returns the length in bytes of the first character, or 0 when it is not valid UTF-8; code may
// then hold a partial value.
std::size_t utf8_character(std::string_view text, char32_t& code) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and F5 and above lie past 0x10FFFF, so they end
    // in the refusal below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 a three-byte form needs, and ED A0 80 to the
    // surrogate D800; both are refused.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string printable(std::string_view text, std::size_t max_bytes) {
    std::string shown;
    shown.reserve(std::min(text.size(), max_bytes) + 3);
    std::size_t i = 0;
    char escape[16];
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::string_view piece;
        std::size_t used = 1;
        if (c >= 0x20 && c < 0x7F) {
            piece = text.substr(i, 1);
        } else {
            char32_t code = 0;
            used = c >= 0x80 ? utf8_character(text.substr(i), code) : 0;
            if (used == 0) {
                // Only the bad byte is consumed, so a valid character right after it is still
                // found.
                used = 1;
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                piece = escape;
            } else if (invisible(code)) {
                std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(code));
                piece = escape;
            } else {
                piece = text.substr(i, used);
            }
        }
        // max_bytes counts escaped bytes but not the ellipsis: with 40, the result has at most 43
        // bytes.
        if (shown.size() + piece.size() > max_bytes) {
            shown += ELLIPSIS;
            return shown;
        }
        shown += piece;
        i += used;
    }
    return shown;
}

std::string in_quotes(std::string_view text, std::size_t max_bytes) { return "\"" + printable(text, max_bytes) + "\""; }
