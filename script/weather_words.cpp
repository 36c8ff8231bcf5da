/*
 * Converts weather between words and WeatherSettings, for script statements and for the command
 * line's figures. decimal_number decides what counts as a number, figure adds the range and the
 * messages, and weather_from_words applies both to a whole statement. weather_words goes the other
 * way, in the form weather_from_words reads. Bad input ends in a WeatherWordError, except in
 * decimal_number, which returns nothing.
 */
#include "script/weather_words.h"

#include <charconv>
#include <cmath>

#include "script/printable.h"

std::optional<double> decimal_number(std::string_view text) {
    const std::size_t digit = text.starts_with('-') ? 1 : 0;
    // from_chars alone would also take inf, nan and .5; asking for a digit first, after an
    // optional minus, keeps them out.
    if (text.size() <= digit || text[digit] < '0' || text[digit] > '9') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: 5m stops at the m and is refused, and so is 1e999, which no
    // double can hold.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

double figure(std::string_view text, const char* what, double low, double high) {
    const std::optional<double> value = decimal_number(text);
    if (!value) throw WeatherWordError(std::string(what) + " is not a number: " + in_quotes(text, SHOWN_TOKEN_BYTES));
    // Both limits are allowed values themselves.
    if (*value < low || *value > high)
        throw WeatherWordError(std::string(what) + " out of range (" + std::to_string(static_cast<int>(low)) +
                               " to " + std::to_string(static_cast<int>(high)) +
                               "): " + printable(text, SHOWN_TOKEN_BYTES));
    // A negative zero is still air as well.
    return *value == 0 ? 0.0 : *value;
}

}  // namespace

double wind_figure(std::string_view text, const char* what) { return figure(text, what, -MAX_WIND, MAX_WIND); }

double gusts_figure(std::string_view text, const char* what) { return figure(text, what, 0, MAX_GUSTS); }

WeatherSettings weather_from_words(const std::vector<std::string_view>& words) {
    if (words.empty()) throw WeatherWordError("\"weather\" needs a value");
    WeatherSettings settings;
    if (const WeatherPreset* preset = find_weather_preset(words[0])) {
        if (words.size() > 1) throw WeatherWordError("unexpected " + in_quotes(words[1], SHOWN_TOKEN_BYTES));
        settings.wind = preset->wind;
        settings.gusts = preset->gusts;
        return settings;
    }
    bool wind = false;
    bool gusts = false;
    // Words come in pairs, a name and its figure: "gusts 2 wind 5" has its names at 0 and 2. A
    // name left out keeps the default of WeatherSettings.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string_view word = words[i];
        const bool is_wind = word == "wind";
        if (!is_wind && word != "gusts") throw WeatherWordError("unknown weather " + in_quotes(word, SHOWN_TOKEN_BYTES));
        bool& given = is_wind ? wind : gusts;
        if (given) throw WeatherWordError("\"" + std::string(word) + "\" given twice");
        given = true;
        // An odd count, as in "wind 5 gusts", is caught here, before words[i + 1] is read.
        if (i + 1 >= words.size()) throw WeatherWordError("\"" + std::string(word) + "\" needs a value");
        if (is_wind)
            settings.wind = wind_figure(words[i + 1], "wind");
        else
            settings.gusts = gusts_figure(words[i + 1], "gust intensity");
    }
    return settings;
}

std::string weather_words(const WeatherSettings& settings) {
    // The shortest text that reads back as the same double.
    const auto shortest = [](double value) {
        // The shortest form of a double takes at most 24 characters, so the conversion fits and
        // its error code is not consulted.
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    };
    return "wind " + shortest(settings.wind) + " gusts " + shortest(settings.gusts);
}

bool weather_on(const WeatherSettings& settings) {
    // A microburst counts by itself, even with no wind and no gusts.
    return settings.wind != 0 || settings.gusts != 0 || settings.microburst.has_value();
}
