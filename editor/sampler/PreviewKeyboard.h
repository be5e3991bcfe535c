#pragma once

#include "editor/controls/MouseHold.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace murmel
{

/** The framework's keyboard, laid out to the zone grid above it: an octave of
    white keys is as wide as the grid's twelve columns and every C key starts at its
    C column, so the key under a zone plays that zone's note. The grid's 88 keys
    begin and end inside an octave, so the lowest and highest keys are cut at the
    grid's edges instead of running past them. */
class PreviewKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit PreviewKeyboard (juce::MidiKeyboardState&);

    void resized() override;

    /** The key's span in pixels from the keyboard's left edge (the framework
        subtracts the lowest key's start, which is 0 here). */
    juce::Range<float> getKeyPosition (int midiNoteNumber, float keyWidth) const override;

    /** A note played with the mouse sounds until the mouse lets it go, whatever
        becomes of the focus meanwhile. */
    void focusLost (FocusChangeType) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    MouseHold mouseHold;
};

} // namespace murmel
