#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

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

    /** Repaints if the file has come or gone since the chip was last drawn whole: it
        may be deleted, moved or replaced by a folder at any time, by another program.
        The Voice page's timer calls it a few times a second. */
    void refresh();

    juce::String file; // full path of the last saved take, empty before the first
    bool dragging = false;

private:
    /** The file may be deleted or replaced by a folder at any time, so it is looked
        at again on every paint, drag and refresh. */
    bool hasTake() const;

    std::optional<bool> shownTake; // what the last whole paint showed, none before it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragChip)
};

} // namespace murmel
