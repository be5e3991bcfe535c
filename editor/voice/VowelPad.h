#pragma once

#include "editor/look/PaintCovers.h"
#include "processor/voice/VowelTrail.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>

namespace murmel
{

class Processor;

/** The vowel chart: the five calibrated vowels as candy discs that swell with the
    voice's weight on each, and the recent positions of the voice as a fading
    trail. Front vowels sit left, closed ones at the top. */
class VowelPad : public juce::Component
{
public:
    explicit VowelPad (Processor&);
    ~VowelPad() override;

    void paint (juce::Graphics&) override;

    /** Repaints if the vowels or the trail differ from what the last whole paint
        showed; the Voice page's timer calls it after moving the trail. */
    void refresh();

    /** Written by the Voice page's timer. */
    VowelTrail trail;

private:
    /** What a paint shows: where each vowel sits and how much the voice weighs on
        it, and the trail's points, newest first. */
    struct Shown
    {
        std::array<float, 10> calibration {};
        std::array<float, 5> weights {};
        int32_t trailCount = 0;
        std::array<std::pair<float, float>, VowelTrail::capacity> trailPoints {};

        bool operator== (const Shown&) const;
    };

    Shown current() const;
    juce::Point<float> onPad (float x, float y) const;

    Processor& processor;
    ShownRecord<Shown> shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VowelPad)
};

} // namespace murmel
