#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from outside (a file name, an argument, a script line) made safe to
// show on a terminal: control bytes, DEL, bytes that are not UTF-8 and
// invisible or direction-changing characters are escaped (\xnn, \u{XXXX}).
// Text longer than max_bytes is cut at a character boundary and ends in
// "...", so a message stays one short line whatever it quotes.
std::string printable(std::string_view text, std::size_t max_bytes = std::string_view::npos);

// The text made printable as above, in double quotes, as messages show a name
// or a value they were given.
std::string in_quotes(std::string_view text, std::size_t max_bytes = std::string_view::npos);

// Length of the well-formed UTF-8 character at the start of text, and its
// code point; 0 when the bytes there are not one (overlong, surrogate, cut
// short) or there are none.
std::size_t utf8_character(std::string_view text, char32_t& code);

// How much of a script's token an error message quotes.
inline constexpr std::size_t SHOWN_TOKEN_BYTES = 40;
