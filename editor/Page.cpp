#include "editor/Page.h"

#include "editor/PageBackdrop.h"
#include "editor/look/DrawingHelpers.h"

namespace murmel
{

PageBackdrop* Page::findBackdrop() const
{
    return dynamic_cast<PageBackdrop*> (getParentComponent());
}

void Page::childrenChanged()
{
    // Asked on every animation tick, for every spark: kept at hand rather than
    // searched for among the controls each time.
    innerPages.clear();
    for (auto* child : getChildren())
        if (auto* page = dynamic_cast<Page*> (child))
            innerPages.push_back (page);
}

void Page::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();
    setOpaque (findBackdrop() != nullptr);
}

juce::RectangleList<int> Page::hiddenPart (juce::Rectangle<int> area) const
{
    return isOpaque() ? coveredPart (area) : juce::RectangleList<int>();
}

juce::RectangleList<int> Page::coveredPart (juce::Rectangle<int> area) const
{
    juce::RectangleList<int> hidden;
    if (! isVisible())
        return hidden;
    const auto local = area - getPosition();
    if (staticLayer.isValid())
        hidden = staticCover.coveredPart (local);
    // A page inside this one (a deck's card, a plate) draws its own opaque card over
    // this page's drawing: nothing under it shows there either.
    for (auto* page : innerPages)
        hidden.add (page->coveredPart (local));
    hidden.offsetAll (getPosition());
    return hidden;
}

void Page::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    if (! staticLayer.isValid() || staticLayer.getWidth() != w || staticLayer.getHeight() != h)
    {
        staticLayer = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics layer (staticLayer);
        paintStatic (layer);
        staticCover = OpaqueCover (staticLayer);
        bakedLayer = {};
    }

    drawStaticLayer (g, findBackdrop());
    paintLive (g);
}

void Page::drawStaticLayer (juce::Graphics& g, PageBackdrop* backdrop)
{
    if (backdrop == nullptr || ! isOpaque())
    {
        g.setOpacity (1.0f);
        g.drawImageAt (staticLayer, 0, 0);
        return;
    }

    // The static layer goes over the backdrop exactly as it would over the editor's
    // own painting, so the baked picture is the one a see-through page would show.
    const auto at = getPosition();
    if (! bakedLayer.isValid() || bakedVersion != backdrop->backdropVersion() || bakedAt != at)
    {
        bakedLayer = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
        juce::Graphics baked (bakedLayer);
        baked.setOrigin (-at);
        backdrop->paintStillBackdrop (baked, getBounds());
        baked.setOpacity (1.0f);
        baked.drawImageAt (staticLayer, at.x, at.y);
        bakedVersion = backdrop->backdropVersion();
        bakedAt = at;
    }
    g.setOpacity (1.0f);
    drawImageInClip (g, bakedLayer, {});

    for (auto area : backdrop->movingArea())
    {
        area = area.getIntersection (getBounds());
        if (area.isEmpty() || staticCover.covers (area - at) || ! g.clipRegionIntersects (area - at))
            continue;

        patches.paint (g, area - at, getParentComponent()->getLocalBounds() - at, [&] (juce::Graphics& patch)
        {
            patch.setOrigin (-at);
            backdrop->paintMovingBackdrop (patch, area);
            patch.setOpacity (1.0f);
            drawImageInClip (patch, staticLayer, at);
        });
    }
}

void Page::invalidateStatic()
{
    staticLayer = {};
    repaint();
}

} // namespace murmel
