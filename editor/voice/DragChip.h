#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The chip beside SAVE MIDI that offers the last saved take for dragging out of
    the window: a mint "DRAG .MID" pill while that file exists, a grey
    "no take yet" one otherwise. */
class DragChip : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    DragChip();
    ~DragChip() override;

    void paint (juce::Graphics&) override;

    juce::String file;     // full path of the last saved take, empty before the first save
    bool dragging = false; // an external drag of the file is running

private:
    bool hasFile() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragChip)
};

} // namespace murmel
