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

// How much of a script's token an error message quotes.
inline constexpr std::size_t SHOWN_TOKEN_BYTES = 40;
