// libFuzzer target for the settings file's reader: any bytes either make
// settings in their ranges, which written back read the same, or one short
// line of a problem (shown through printable(), as any text from a file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedSettings parsed = parse_settings(text);
    if (!parsed.problem.empty()) {
        require(parsed.problem.size() < 200);
        require(parsed.problem.find('\n') == std::string::npos);
        return 0;
    }
    const Settings& s = parsed.settings;
    require(s.volume >= 0 && s.volume <= MAX_SETTINGS_VOLUME);
    // What is written back reads the same.
    const ParsedSettings again = parse_settings(settings_text(s));
    require(again.problem.empty());
    require(again.settings == s);
    return 0;
}
