#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace murmel
{

/** Edits every field of the selected zone: thirteen number boxes, the play mode
    and the release trigger. Each edit writes the one field it changed straight
    into the grid's zone and reports it. */
class ZoneInspector : public juce::Component
{
public:
    static constexpr int numBoxes = 13;
    enum Box { root, lowKey, highKey, lowVel, highVel, gain, tune, pan, start, end, loopStart, loopEnd, crossfade };

    ZoneInspector();
    ~ZoneInspector() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Shows a zone (null for none) whose file has frames frames at rate; framesKnown
        is false while its audio is not loaded, and then the positions are left alone. */
    void show (SampleZone* zone, int32_t frames, double rate, bool framesKnown);

    /** Writes one box's value into the zone (the play mode and release toggle are
        written by their own controls), then reports the change. */
    void write (int box);

    std::function<void()> onChange;
    std::array<std::unique_ptr<juce::Slider>, numBoxes> boxes;
    juce::StringArray names;
    juce::ComboBox playMode;
    juce::TextButton releaseToggle { "RELEASE TRIGGER" };

private:
    void writeMode();
    void writeRelease();

    SampleZone* zone = nullptr;
    int32_t frames = 1;
    double rate = 44100.0;
    bool framesKnown = false;
    bool updating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoneInspector)
};

} // namespace murmel
