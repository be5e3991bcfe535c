#include "processor/voice/Engine.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

void Engine::sendEnvelopeController (int32_t sampleOffset, EventList& out) noexcept
{
    // The gate is always below 0 dB; the guard only keeps a broken value finite.
    const double span = std::max (0.0 - (double) gate, 1.0e-6);
    const double scaled = std::clamp ((hopLevelDb - (double) gate) / span * 127.0, -1.0, 128.0);
    const auto e = (int32_t) std::clamp (std::lround (scaled), 0L, 127L);

    if (ccEnv < 0 || e == lastEnv || (hopCount & 1) != 0)
        return;

    out.add (sampleOffset, (uint8_t) (0xB0 | (channelIndex & 15)), (uint8_t) (ccEnv & 127), (uint8_t) e);
    lastEnv = e;
}

} // namespace murmel
