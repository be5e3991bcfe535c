/*
 * Moves a parameter around the circle of presets, notifying the host inside one gesture.
 */
#include "sound/synth/SoundStep.h"

#include "sound/synth/PresetBank.h"

#include <cmath>

namespace murmel
{

int32_t steppedSound (int32_t current, int32_t direction)
{
    if (direction > 0)
        return current + 1 >= numPatches ? 1 : current + 1;
    // A direction of 0 also steps down; 0 and 1 both wrap.
    return current <= 1 ? numPatches - 1 : current - 1;
}

void stepSound (juce::RangedAudioParameter* synth, int32_t direction)
{
    if (synth == nullptr)
        return;

    // Rounded, because a plain cast would turn a converted 2.9999 into 2.
    const auto current = (int32_t) std::lround (synth->convertFrom0to1 (synth->getValue()));
    synth->beginChangeGesture();
    synth->setValueNotifyingHost (synth->convertTo0to1 ((float) steppedSound (current, direction)));
    synth->endChangeGesture();
}

} // namespace murmel
