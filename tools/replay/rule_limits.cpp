#include "tools/replay/rule_limits.h"

#include "flight/plane.h"

bool write_rule_limits(std::FILE* out) {
    const Plane plane(0);  // the window plays no part in the rules
    std::fputs("tail_strike_pitch,critical_crash_energy,mass_aircraft\n", out);
    std::fprintf(out, "%.17g,%.17g,%.17g\n", plane.tail_strike_pitch, plane.critical_crash_energy, plane.mass_aircraft);
    return std::fflush(out) == 0 && !std::ferror(out);
}
