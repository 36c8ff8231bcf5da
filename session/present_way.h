#pragma once

#include <string_view>

#include "script/command_line.h"

// How a finished frame reaches the window.
enum class PresentWay {
    choose,          // by the renderer SDL offers: the window surface unless it draws on a GPU
    window_surface,  // the frame drawn straight into the window's own pixels, handed to the window system
    texture,         // the frame uploaded once into a streaming texture of SDL's renderer
};

// The value of a --present option: auto, surface or texture. Throws UsageError.
inline PresentWay present_way_option(std::string_view way) {
    if (way == "auto") return PresentWay::choose;
    if (way == "surface") return PresentWay::window_surface;
    if (way == "texture") return PresentWay::texture;
    throw UsageError("--present must be auto, surface or texture: " + in_quotes(way, SHOWN_TOKEN_BYTES));
}
