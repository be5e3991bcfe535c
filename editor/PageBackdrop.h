#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** What lies under the pages (the editor's board, glow traces and header), offered
    so that a page can paint it itself. A page sitting on a backdrop bakes the still
    part into its static layer and is opaque, so the backdrop is never painted under
    it; on every paint the page redraws only the backdrop's moving parts that its
    static layer does not hide. All rectangles are in the backdrop's coordinates. */
class PageBackdrop
{
public:
    virtual ~PageBackdrop() = default;

    /** Changes whenever the still part changes; a page bakes again when it does. */
    virtual int backdropVersion() const = 0;

    /** Draws the still part: everything that does not move, with g's origin at the
        backdrop's top-left. */
    virtual void paintStillBackdrop (juce::Graphics& g, juce::Rectangle<int> area) const = 0;

    /** Where something moves in this frame: disjoint rectangles. */
    virtual const juce::RectangleList<int>& movingArea() = 0;

    /** Draws the whole backdrop, moving parts included, inside one rectangle of the
        moving area (g is clipped to it, its origin at the backdrop's top-left). */
    virtual void paintMovingBackdrop (juce::Graphics& g, juce::Rectangle<int> area) = 0;
};

} // namespace murmel
