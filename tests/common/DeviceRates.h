#pragma once

namespace murmel::test
{

/** The sample rates a sound device may run the application at, from the lowest it
    accepts to the highest. */
inline constexpr double deviceRates[] { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };

} // namespace murmel::test
