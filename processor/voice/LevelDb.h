#pragma once

#include <cmath>

namespace murmel
{

/** A linear level in dB; anything at or below 1e-9 counts as -180 dB, so silence
    compares as far below every gate and never triggers anything. */
inline double levelToDb (double level) noexcept
{
    return level > 1.0e-9 ? 20.0 * std::log10 (level) : -180.0;
}

} // namespace murmel
