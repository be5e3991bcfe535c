#pragma once

#include <algorithm>
#include <cmath>

namespace murmel
{

/** MIDI velocity 1..127 for a level in dB: the span from the gate up to -6 dB
    (at least 6 dB wide) is bent by the sensitivity, linear at 0.5, softer
    below and hotter above. */
inline int velocityFromLevel (double levelDb, double gateDb, double sensitivity) noexcept
{
    const double x = std::clamp ((levelDb - gateDb) / std::max (-6.0 - gateDb, 6.0), 0.0, 1.0);
    const double p = std::pow (2.0, (0.5 - sensitivity) * 3.0);
    return (int) std::clamp (std::lround (std::pow (x, p) * 126.0 + 1.0), 1L, 127L);
}

} // namespace murmel
