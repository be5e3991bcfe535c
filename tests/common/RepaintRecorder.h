#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel::test
{

/** Put on a component, keeps the areas that it and its children ask to have
    repainted, as a window's peer would collect them, without any window system.
    The component must be visible; the recorder belongs to it once set. */
class RepaintRecorder final : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attach (juce::Component& c)
    {
        auto* recorder = new RepaintRecorder (c);
        c.setCachedComponentImage (recorder);
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { region.add (owner.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { region.add (area); return false; }
    void releaseResources() override {}

    /** Hands over what was asked for since the last call. */
    juce::RectangleList<int> take()
    {
        auto asked = region;
        region.clear();
        return asked;
    }

    juce::RectangleList<int> region;

private:
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    juce::Component& owner;
};

/** Paints a component into a picture of it only inside region, as the peer does:
    the region is cleared, then painted with it as the clip. */
inline void repaintRegion (juce::Component& c, juce::Image& picture, const juce::RectangleList<int>& region)
{
    if (region.isEmpty())
        return;
    for (auto r : region)
        picture.clear (r);
    juce::LowLevelGraphicsSoftwareRenderer context (picture, {}, region);
    juce::Graphics g (context);
    c.paintEntireComponent (g, true);
}

} // namespace murmel::test
