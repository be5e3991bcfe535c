#pragma once

#include <array>

namespace murmel
{

/** The twelve sharp note names, C first; also the choices of the "root" parameter. */
inline constexpr std::array<const char*, 12> noteNames { "C", "C#", "D", "D#", "E", "F",
                                                         "F#", "G", "G#", "A", "A#", "B" };

} // namespace murmel
