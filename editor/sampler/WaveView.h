#pragma once

#include "sound/sampler/SampleMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace murmel
{

/** The selected zone's audio with its start, end, loop and crossfade marks, as the
    loader fitted them. */
class WaveView : public juce::Component
{
public:
    WaveView();
    ~WaveView() override;

    void paint (juce::Graphics&) override;

    /** Shows the zone at index of map (nothing for a null map or an index past it).
        The view keeps the map, so the zone stays readable. */
    void show (std::shared_ptr<const SampleMap> map, int index);

    const LoadedZone* shownZone() const noexcept { return zone; }

private:
    void paintWaveform (juce::Graphics&, const std::shared_ptr<const juce::AudioBuffer<float>>&);

    std::shared_ptr<const SampleMap> map;
    const LoadedZone* zone = nullptr;

    // The waveform only changes with the audio and the size, and a minute of audio
    // is millions of frames: it is drawn once and reused.
    juce::Image waveform;
    std::shared_ptr<const juce::AudioBuffer<float>> waveformOf; // held, so its address is never reused

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};

} // namespace murmel
