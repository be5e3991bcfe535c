#include "editor/voice/DragChip.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

DragChip::DragChip()
{
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTitle ("Drag the cleaned MIDI take into your DAW");
}

DragChip::~DragChip() = default;

bool DragChip::hasFile() const
{
    return file.isNotEmpty() && juce::File (file).existsAsFile();
}

void DragChip::paint (juce::Graphics& g)
{
    const auto area = juce::Rectangle<float> (3.0f, 4.0f, (float) juce::jmax (getWidth() - 6, 0),
                                              (float) juce::jmax (getHeight() - 8, 0));
    const auto valid = hasFile();
    if (valid)
    {
        quento::art::candyButton (g, area, col::mint, isMouseOver(), false, col::mint.brighter (0.3f));
        g.setColour (col::ink);
    }
    else
    {
        g.setColour (col::card2);
        g.fillRoundedRectangle (area, area.getHeight() / 2.0f);
        g.setColour (col::muted);
    }
    g.setFont (quento::art::rounded (13.5f));
    g.drawText (valid ? "DRAG .MID" : "no take yet", area, juce::Justification::centred, true);
}

} // namespace murmel
