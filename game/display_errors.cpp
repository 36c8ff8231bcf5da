#include "game/display_errors.h"

#include <SDL.h>

#include <cstdio>

#ifdef FLIGHTSIM_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace {

[[maybe_unused]] bool ending = false;
bool connection_lost = false;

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

int on_lost_display(Display*) {
    connection_lost = true;
    end_as_on_close("the connection to the display was lost");
    return 0;
}

// Returning instead of exiting: Xlib turns every later call on the display
// into nothing, and the game goes on to its end.
void after_lost_display(Display*, void*) {}
#endif

}  // namespace

void catch_display_errors() {
#ifdef FLIGHTSIM_X11
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_lost_display);
#endif
}

void outlive_lost_display([[maybe_unused]] SDL_Window* window) {
#ifdef FLIGHTSIM_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSetIOErrorExitHandler(info.info.x11.display, after_lost_display, nullptr);
#endif
}

bool display_connection_lost() { return connection_lost; }
