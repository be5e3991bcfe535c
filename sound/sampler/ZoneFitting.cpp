#include "sound/sampler/ZoneFitting.h"

#include <algorithm>

namespace murmel
{

void fitZoneToAudio (SampleZone& z, int frames) noexcept
{
    z.start = std::clamp (z.start, 0, frames - 1);

    if (z.end > 0)
        z.end = z.start < z.end ? std::min (z.end, frames) : z.start + 1;
    else
        z.end = frames;

    if (! (z.loopEnd > 0 && z.loopEnd < z.end))
        z.loopEnd = z.end;

    if (z.loopStart < 1)
        z.loopStart = z.start;
    if (z.loopStart < z.start)
        z.loopStart = z.start;
    else if (z.loopStart > z.loopEnd - 1)
        z.loopStart = z.loopEnd - 1;

    // A loop end kept before the start leaves the loop backwards (it then plays
    // as sustain); half of a backwards loop is no crossfade length.
    if (z.crossfade < 0)
        z.crossfade = 0;
    else
        z.crossfade = std::max (0, std::min (z.crossfade, (z.loopEnd - z.loopStart) / 2));
}

} // namespace murmel
