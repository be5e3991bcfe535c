#pragma once

#include "editor/look/PaintCovers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace murmel
{

class Processor;

/** The twelve pitch classes on a dial, C at the top: the scale lit, the sounding
    note's class in pink with the snap window around it, a needle for the sung
    pitch with the bend beside it, and in the hub the note, cents and hertz. Reads
    the processor's published values once per paint, and repaints only when they
    differ from those its last whole paint showed. */
class PitchCompass : public juce::Component
{
public:
    explicit PitchCompass (Processor&);
    ~PitchCompass() override;

    void paint (juce::Graphics&) override;

    /** Repaints if what the dial would show differs from what its last whole paint
        showed; the Voice page's timer calls it. */
    void refresh();

    /** The hub's note: the sounding note's name, "..." while none sounds. */
    static juce::String hubNote (int soundingNote);

    /** The font of the hub's cents and hertz: gothic 12.5, or as much smaller as
        the text needs to lie wholly inside the hub disc. */
    static juce::Font readingFont (const juce::String& text, juce::Rectangle<float> hub);

private:
    /** The published values a paint shows; while no voice sounds, the sung pitch, the
        bend and the hertz are not shown and count as zero. */
    struct Shown
    {
        int note = -1;
        bool voiced = false;
        float sungNote = 0.0f, bendSemitones = 0.0f, hz = 0.0f;
        float octave = 0.0f, scale = 0.0f, root = 0.0f, bend = 0.0f, snap = 0.0f;

        bool operator== (const Shown&) const;
    };

    Shown current() const;

    void paintHub (juce::Graphics&, float cx, float cy, float radius, int note, float sungNote, bool voiced, float hz);

    Processor& processor;
    // The settings the dial shows, read as the parameters' own atomics: the engine's
    // per-block copies of them belong to the audio thread.
    std::atomic<float>* octave;
    std::atomic<float>* scale;
    std::atomic<float>* root;
    std::atomic<float>* bend;
    std::atomic<float>* snap;
    ShownRecord<Shown> shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchCompass)
};

} // namespace murmel
