#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The chip beside SAVE MIDI: once a take is saved it offers the file for dragging
    out of the window, into a DAW or a file manager. */
class DragChip : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    DragChip();
    ~DragChip() override;

    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String file; // full path of the last saved take, empty before the first
    bool dragging = false;

private:
    /** The file may be deleted or replaced by a folder at any time, so it is looked
        at again on every paint and drag. */
    bool hasTake() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragChip)
};

} // namespace murmel
