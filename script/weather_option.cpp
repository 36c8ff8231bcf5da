/*
 * Reads the shared weather options into one WeatherChoice, one argument per call. The given flags
 * stay in the choice between calls: they catch repeats and let a preset combine with single
 * figures in either order. The settings stay empty until the first weather option arrives.
 */
#include "script/weather_option.h"

#include <string>

#include "script/printable.h"
#include "script/weather_words.h"

const char* const WEATHER_OPTIONS_HELP =
    "  --weather NAME calm, breezy (5 m/s headwind, light gusts), gusty (10 m/s,\n"
    "                 moderate) or stormy (15 m/s, severe); calm is still air\n"
    "  --wind SPEED   the wind at 10 m in m/s, -40 to 40: positive from ahead\n"
    "                 (a headwind), negative from behind; it grows with height\n"
    "  --gusts SIGMA  turbulence: its vertical standard deviation near the ground\n"
    "                 in m/s, 0 to 10 (the handbook's light 0.77, moderate 1.54,\n"
    "                 severe 2.31)\n";

bool read_weather_option(CommandLine& line, std::string_view arg, WeatherChoice& choice) {
    // Marks the option as given before its value is read. Settings start from their defaults, so
    // --wind 5 alone leaves the gusts at theirs.
    const auto once = [&](bool& given) {
        if (given) throw UsageError(std::string(arg) + " given twice");
        given = true;
        if (!choice.settings) choice.settings = WeatherSettings{};
    };
    try {
        if (arg == "--weather") {
            once(choice.preset_given);
            const std::string_view name = option_value(line);
            const WeatherPreset* preset = find_weather_preset(name);
            if (!preset)
                throw UsageError("unknown weather " + in_quotes(name, SHOWN_TOKEN_BYTES) +
                                 " (calm, breezy, gusty or stormy)");
            // --wind and --gusts replace a preset's part, in any order.
            if (!choice.wind_given) choice.settings->wind = preset->wind;
            // With --wind 5 --weather stormy the wind stays 5 and only the gusts come from the
            // preset; in the other order --wind overwrites the preset's wind.
            if (!choice.gusts_given) choice.settings->gusts = preset->gusts;
        } else if (arg == "--wind") {
            once(choice.wind_given);
            choice.settings->wind = wind_figure(option_value(line), "--wind");
        } else if (arg == "--gusts") {
            once(choice.gusts_given);
            choice.settings->gusts = gusts_figure(option_value(line), "--gusts");
        } else {
            return false;
        }
    } catch (const WeatherWordError& error) {
        // The figure readers are shared with the script, so their error is turned into the command
        // line's own type here, message unchanged.
        throw UsageError(error.what());
    }
    return true;
}
