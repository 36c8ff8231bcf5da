#include "app/quit_signals.h"

#include <SDL.h>
#include <pthread.h>

#include <csignal>

namespace {

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t caught_signal = 0;
// Which of the two are ours to hand over; one ignored by whoever started
// us (a background job's SIGINT) stays ignored, as SDL leaves it too.
bool ours[2] = {false, false};

extern "C" void remember_signal(int signal) { caught_signal = signal; }

void set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Holds SIGINT and SIGTERM back on this thread; gives the mask before.
sigset_t block_quit_signals() {
    sigset_t quit;
    sigset_t before;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, &before);
    return before;
}

}  // namespace

void catch_quit_signals() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        sigaction(QUIT_SIGNALS[i], nullptr, &current);
        ours[i] = current.sa_handler != SIG_IGN;
        if (ours[i]) set_handler(QUIT_SIGNALS[i], remember_signal);
    }
}

int init_sdl_taking_quit_signals(std::uint32_t flags) {
    // Held back while the handlers change hands, so none slips through with
    // the default action in between.
    const sigset_t before = block_quit_signals();
    // SDL installs its handlers only over the default action.
    for (int i = 0; i < 2; ++i)
        if (ours[i]) set_handler(QUIT_SIGNALS[i], SIG_DFL);
    const int status = SDL_Init(flags);
    if (status != 0)
        for (int i = 0; i < 2; ++i)
            if (ours[i]) set_handler(QUIT_SIGNALS[i], remember_signal);
    // Pending until the mask is restored, then taken by SDL's handler.
    if (status == 0 && caught_signal != 0) std::raise(caught_signal);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return status;
}

void start_thread_without_quit_signals(void (*start)(void* data), void* data) {
    const sigset_t before = block_quit_signals();
    start(data);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
