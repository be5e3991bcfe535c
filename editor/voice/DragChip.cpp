#include "editor/voice/DragChip.h"

#include "editor/look/PaintCovers.h"
#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

DragChip::DragChip()
{
    setWantsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setTitle ("Drag the cleaned MIDI take into your DAW");
    // Its saved look lights up under the mouse: entering and leaving draw it again.
    setRepaintsOnMouseActivity (true);
}

DragChip::~DragChip() = default;

bool DragChip::hasTake() const
{
    return file.isNotEmpty() && juce::File (file).existsAsFile();
}

void DragChip::refresh()
{
    if (shownTake != hasTake())
        repaint();
}

void DragChip::mouseDrag (const juce::MouseEvent&)
{
    if (! hasTake() || dragging)
        return;

    dragging = true;
    juce::Component::SafePointer<DragChip> chip (this);
    auto started = juce::DragAndDropContainer::performExternalDragDropOfFiles (
        { file }, false, this, [chip]
        {
            if (chip != nullptr)
                chip->dragging = false;
        });

    // No completion comes for a drag that never started (no pointer grab, another
    // drag still running), so the chip would refuse every later drag.
    if (! started)
        dragging = false;
}

void DragChip::paint (juce::Graphics& g)
{
    auto area = juce::Rectangle<float> (3.0f, 4.0f, (float) juce::jmax (getWidth() - 6, 0),
                                        (float) juce::jmax (getHeight() - 8, 0));
    const auto saved = hasTake();
    // A paint of a part may show the file's new state there only: the rest still
    // shows the old one, so only a whole paint counts as showing it.
    if (paintCovers (g, getLocalBounds()))
        shownTake = saved;
    if (saved)
    {
        quento::art::candyButton (g, area, col::mint, isMouseOver(), false, col::mint.brighter (0.3f));
        g.setColour (col::ink);
    }
    else
    {
        g.setColour (col::card2);
        g.fillRoundedRectangle (area, area.getHeight() * 0.5f);
        g.setColour (col::muted);
    }
    g.setFont (quento::art::rounded (13.5f));
    g.drawText (saved ? "DRAG .MID" : "no take yet", area, juce::Justification::centred, true);
}

} // namespace murmel
