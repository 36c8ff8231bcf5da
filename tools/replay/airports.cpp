/*
 * Writes each airport's runway start and end, then flushes so that late write errors also reach
 * the caller.
 */
#include "tools/replay/airports.h"

#include "world/world.h"

bool write_airports(std::FILE* out) {
    std::fputs("airport,runway_start,runway_end\n", out);
    for (std::size_t i = 0; i < AIRPORTS.size(); ++i)
        std::fprintf(out, "%zu,%.17g,%.17g\n", i + 1, AIRPORTS[i], AIRPORTS[i] + RUNWAY_LENGTH);
    return std::fflush(out) == 0 && !std::ferror(out);
}
