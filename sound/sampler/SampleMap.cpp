/*
 * Looks zones up by note and velocity in a linear scan, so the first match wins where ranges
 * overlap.
 */
#include "sound/sampler/SampleMap.h"

namespace murmel
{

const LoadedZone* SampleMap::findZone (int note, int velocity, bool releaseZones) const noexcept
{
    for (const auto& loaded : zones)
    {
        const auto& z = loaded.zone;
        if (loaded.buffer != nullptr && z.release == releaseZones
            && z.lowKey <= note && note <= z.highKey
            && z.lowVel <= velocity && velocity <= z.highVel)
            return &loaded;
    }
    return nullptr;
}

int zoneVelocity (float velocity) noexcept
{
    // 0.3 gives 38; 0 is lifted to 1.
    return juce::jlimit (1, 127, juce::roundToInt (127.0f * velocity));
}

} // namespace murmel
