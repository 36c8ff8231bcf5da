#include "app/display_errors.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#ifdef FLIGHTSIM_X11
#include <X11/Xlib.h>
#endif

namespace {

bool ending = false;
void (*last_words_of_game)(void*) = nullptr;
void* last_words_data = nullptr;

// Once: says why on one line and asks the game to end as a close request
// does. The game's loops all heed that request, also on the end screen and
// while paused, and finish the recording on the way out.
[[maybe_unused]] void end_as_on_close(const char* why) {
    if (ending) return;
    ending = true;
    std::fprintf(stderr, "flightsim: %s; the game ends as when its window is closed\n", why);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

#ifdef FLIGHTSIM_X11
// Later errors (the window is gone, so each drawing call fails) are ignored.
int on_x_error(Display* display, XErrorEvent* error) {
    char name[128] = "";
    XGetErrorText(display, error->error_code, name, sizeof name);
    char why[192];
    std::snprintf(why, sizeof why, "the window is gone or broken (X error: %s)", name);
    end_as_on_close(why);
    return 0;
}

int lost_display(Display*) {
    std::fprintf(stderr,
                 "flightsim: the connection to the display was lost; the game ends as when its window is closed\n");
    if (last_words_of_game) last_words_of_game(last_words_data);
    std::_Exit(0);
}
#endif

}  // namespace

void catch_display_errors() {
#ifdef FLIGHTSIM_X11
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(lost_display);
#endif
}

void on_lost_display(void (*last_words)(void* data), void* data) {
    last_words_of_game = last_words;
    last_words_data = data;
}

bool display_gone() { return ending; }
