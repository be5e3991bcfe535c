/*
 * Redraws one small rectangle through a reusable scratch image: the caller's drawing goes in with
 * a margin around it, and only the rectangle itself is copied to the target.
 */
#include "editor/PatchPainter.h"

#include "editor/look/DrawingHelpers.h"

namespace murmel
{

void PatchPainter::paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> frame,
                          const std::function<void (juce::Graphics&)>& draw)
{
    const auto outer = area.expanded (margin).getIntersection (frame);
    if (outer.isEmpty())
        return;
    // Reallocated when either side is too small, otherwise reused without clearing, so draw has to
    // cover all of outer.
    if (scratch.getWidth() < outer.getWidth() || scratch.getHeight() < outer.getHeight())
        scratch = juce::Image (juce::Image::ARGB, juce::jmax (outer.getWidth(), 64), juce::jmax (outer.getHeight(), 64), false);

    {
        juce::Graphics s (scratch);
        s.reduceClipRegion (0, 0, outer.getWidth(), outer.getHeight());
        s.setOrigin (-outer.getPosition());
        draw (s);
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    g.setOpacity (1.0f);
    drawImageInClip (g, scratch, outer.getPosition());
}

} // namespace murmel
