/*
 * Maps a touch on a plate to effect settings that all derive from one level, and formats them as
 * text.
 */
#include "sound/station/PlateValues.h"

namespace murmel
{

PlateValues plateValues (int32_t index, double hold, float y, float jitter)
{
    PlateValues v;
    v.level = juce::jlimit (0.2f, 1.0f, 1.0f - 0.5f * (float) hold - 0.4f * y + jitter);
    v.staticAmount = 1.0f - v.level;
    // Static spans 0 to 0.8, so this spans 0 to 3. Static 0.4 gives 1.5: plate 9 pulses at 7.5,
    // others at 4.5.
    const float rate = v.staticAmount * 3.0f / 0.8f;
    v.pulseRate = index == 9 ? 9.0f - rate : 3.0f + rate;
    v.filterHz = (v.level - 0.2f) / 0.8f * 9000.0f + 300.0f;
    v.feedback = std::min (0.6f * v.staticAmount + 0.3f, 0.84f);
    return v;
}

juce::String plateText (const PlateValues& v)
{
    return "Static " + juce::String (juce::roundToInt (v.staticAmount * 100.0f)) + "%   Filter "
           + juce::String (juce::roundToInt (v.filterHz)) + " Hz\n" + juce::String (v.pulseRate, 1)
           + " pulses a second   Feedback " + juce::String (v.feedback, 2);
}

} // namespace murmel
