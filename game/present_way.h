#pragma once

// How a finished frame reaches the window.
enum class PresentWay {
    choose,          // by the renderer SDL offers: the window surface unless it draws on a GPU
    window_surface,  // the frame drawn straight into the window's own pixels, handed to the window system
    texture,         // the frame uploaded once into a streaming texture of SDL's renderer
};
