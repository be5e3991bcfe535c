#include "editor/Page.h"

namespace murmel
{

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
    }

    g.drawImageAt (staticLayer, 0, 0);
    paintLive (g);
}

void Page::invalidateStatic()
{
    staticLayer = {};
    repaint();
}

} // namespace murmel
