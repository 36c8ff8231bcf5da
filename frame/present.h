#pragma once

#include "session/present_way.h"

struct Display;
struct Game;

// Sets up how frames reach the window just opened. Asked to choose, it
// takes SDL's renderer when it draws on a GPU, and the window surface when
// SDL offers none or only a software one (a software OpenGL is one: it
// costs several times the window surface's copy). The window is shown
// black once, here, through the way taken, so that the first frame does not
// pay for touching the window's pixels or uploading its texture for the
// first time. Throws std::runtime_error
// when the way asked for cannot be had.
void start_presenting(Display& display, PresentWay asked);

// Makes the frame anew at w x h (start-up and every resize): in the window's
// own pixels when it presents through a window surface of that size and
// layout, else in pixels of its own.
void make_frame(Game& game, int w, int h);

// Presents the finished frame in the window, if there is one. Through the
// window surface the frame is drawn in the window's own pixels whenever it
// can be, so presenting only hands them over; a frame of another size or
// layout is copied in once (at its own size, from the top left; black
// beyond it). Through a texture the frame is uploaded once and copied over
// the whole window, with no clearing; a frame larger than the renderer's
// textures shows its top-left part.
void present(Game& game);
