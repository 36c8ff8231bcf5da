// Preloaded into the game by quit_signals_test.py: the signal named by
// SIGNAL_BEFORE_SDL (a number) arrives just as the game starts SDL, the
// moment at which nothing of SDL can handle it yet.
#include <dlfcn.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>

extern "C" int SDL_Init(std::uint32_t flags) {
    using Init = int (*)(std::uint32_t);
    static const auto real = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    if (const char* signal = std::getenv("SIGNAL_BEFORE_SDL")) std::raise(std::atoi(signal));
    return real(flags);
}
