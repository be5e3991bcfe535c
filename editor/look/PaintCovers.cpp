/*
 * Judges by the clip's bounding box, and an empty area never counts as covered.
 */
#include "editor/look/PaintCovers.h"

namespace murmel
{

bool paintCovers (const juce::Graphics& g, juce::Rectangle<int> area)
{
    return ! area.isEmpty() && g.getClipBounds().contains (area);
}

} // namespace murmel
