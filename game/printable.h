#pragma once

#include <string>
#include <string_view>

// Text from outside (a file name, an argument, a script line) made safe to
// show on a terminal: control bytes and DEL become \xNN, the rest is kept.
std::string printable(std::string_view text);
