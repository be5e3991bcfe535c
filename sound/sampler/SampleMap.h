#pragma once

#include "sound/sampler/LoadedZone.h"

#include <vector>

namespace murmel
{

/** The zones the sampler plays, in the order of the list they were built from.
    A map never changes once built, so the audio thread can read it while the
    interface reads its own copy. */
struct SampleMap
{
    std::vector<LoadedZone> zones;

    /** The first zone in list order that has audio, whose release flag equals
        releaseZones and that covers the note and the velocity (1..127). */
    const LoadedZone* findZone (int note, int velocity, bool releaseZones) const noexcept;
};

/** The velocity, 1..127, by which zones are chosen for a voice started at a
    velocity of 0..1. Note-ons and release triggers both choose by it. */
int zoneVelocity (float velocity) noexcept;

} // namespace murmel
