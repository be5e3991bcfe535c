#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

void Engine::collectSprinkleStatistics (double h) noexcept
{
    hopSeconds.store (h, std::memory_order_relaxed);
    ++allHops;

    const auto bin = (size_t) std::clamp ((int) std::trunc (std::clamp (hopLevelDb, -1000.0, 1000.0) + 100.0), 0, 99);

    if (! voiced.load (std::memory_order_relaxed))
    {
        ++noiseLevelHist[bin];
        return;
    }

    voicedHops.fetch_add (1, std::memory_order_relaxed);
    ++voicedLevelHist[bin];

    if (activeNote < 0)
        return;

    if (activeNote != hopStartNote)
    {
        ++noteChanges;
        return;
    }

    // Steadiness is measured only while the voice settles on its note, not
    // while it is on its way to another one.
    const double deviation = std::abs (hopTarget - activeNote);

    if (candidateNote < 0 && deviation < 0.5)
        ++deviationHist[(size_t) std::clamp ((int) std::trunc (deviation * 50.0), 0, 59)];
}

} // namespace murmel
