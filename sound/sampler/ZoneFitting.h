#pragma once

#include "sound/sampler/SampleZone.h"

namespace murmel
{

/** Brings a zone's positions inside audio of the given number of frames (1 or
    more): start on a frame, end after it, the loop inside start..end and the
    crossfade at most half the loop. */
void fitZoneToAudio (SampleZone& zone, int frames) noexcept;

} // namespace murmel
