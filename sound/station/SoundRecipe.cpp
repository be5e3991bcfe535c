/*
 * Holds the fixed names and pitches that the sound maker looks up, and tells pitched kinds from
 * unpitched ones.
 */
#include "sound/station/SoundRecipe.h"

namespace murmel
{

const std::array<const char*, numSoundKinds>& soundKindNames()
{
    // The order must follow SoundKind, because the kind is used as the index.
    static const std::array<const char*, numSoundKinds> names { "Tone", "Kick", "Snare", "Hat",
                                                                 "Pluck", "Bell", "Pad", "Tape Hiss" };
    return names;
}

const std::array<double, 4>& stationTones()
{
    static const std::array<double, 4> tones { 369.0, 396.0, 639.0, 963.0 };
    return tones;
}

bool isTonal (int32_t kind)
{
    return kind == (int32_t) SoundKind::tone || kind == (int32_t) SoundKind::pluck
           || kind == (int32_t) SoundKind::bell || kind == (int32_t) SoundKind::pad;
}

} // namespace murmel
