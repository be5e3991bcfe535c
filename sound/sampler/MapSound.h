#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace murmel
{

/** The sampler's single sound. It carries no data: the zones live in the sample
    maps, and a voice picks its zone from the current map when it starts. */
class MapSound final : public juce::SynthesiserSound
{
public:
    ~MapSound() override = default;
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

} // namespace murmel
