/*
 * Gives each play mode its fixed display text.
 */
#include "sound/sampler/PlayMode.h"

namespace murmel
{

const char* playModeText (PlayMode mode) noexcept
{
    switch (mode)
    {
        case PlayMode::oneShot:       return "One-shot";
        case PlayMode::sustain:       return "Sustain";
        case PlayMode::loop:          return "Loop";
        case PlayMode::crossfadeLoop: return "Crossfade Loop";
    }
    // A stored number such as 4 matches no case and ends here.
    return "Sustain";
}

} // namespace murmel
