#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace murmel
{

class Processor;

/** The twelve pitch classes on a dial, C at the top: the scale lit, the sounding
    note's class in pink with the snap window around it, a needle for the sung
    pitch with the bend beside it, and in the hub the note, cents and hertz. Reads
    the processor's published values on every paint. */
class PitchCompass : public juce::Component
{
public:
    explicit PitchCompass (Processor&);
    ~PitchCompass() override;

    void paint (juce::Graphics&) override;

    /** The hub's note: the sounding note's name, "..." while none sounds. */
    static juce::String hubNote (int soundingNote);

    /** The font of the hub's cents and hertz: gothic 12.5, or as much smaller as
        the text needs to lie wholly inside the hub disc. */
    static juce::Font readingFont (const juce::String& text, juce::Rectangle<float> hub);

private:
    void paintHub (juce::Graphics&, float cx, float cy, float radius, int note, float sungNote, bool voiced);

    Processor& processor;
    // The settings the dial shows, read as the parameters' own atomics: the engine's
    // per-block copies of them belong to the audio thread.
    std::atomic<float>* octave;
    std::atomic<float>* scale;
    std::atomic<float>* root;
    std::atomic<float>* bend;
    std::atomic<float>* snap;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchCompass)
};

} // namespace murmel
