#include "game/quit_signals.h"

#include <SDL.h>
#include <pthread.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t caught_signal = 0;

extern "C" void remember_signal(int signal) { caught_signal = signal; }

void set_handlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void catch_quit_signals() { set_handlers(remember_signal); }

int init_sdl_taking_quit_signals(std::uint32_t flags) {
    // Held back while the handlers change hands, so none slips through with
    // the default action in between.
    sigset_t quit;
    sigset_t before;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, &before);
    // SDL installs its handlers only over the default action.
    set_handlers(SIG_DFL);
    const int status = SDL_Init(flags);
    if (status != 0) set_handlers(remember_signal);
    // Pending until the mask is restored, then taken by SDL's handler.
    if (status == 0 && caught_signal != 0) std::raise(caught_signal);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return status;
}
