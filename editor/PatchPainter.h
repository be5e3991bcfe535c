#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace murmel
{

/** Paints one small rectangle of a frame again, as the whole frame would have
    painted it. The software renderer rounds a shape's edges at the sides of the clip
    it is filled in, so drawing under a clip of just that rectangle would leave its
    outer columns a shade off; instead the drawing goes into a scratch image a little
    larger than the rectangle, and only the rectangle is copied back. */
class PatchPainter
{
public:
    /** draw paints in g's coordinates onto an opaque background of its own; frame is
        the clip the whole frame was painted in, whose sides the scratch keeps. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> frame,
                const std::function<void (juce::Graphics&)>& draw);

private:
    static constexpr int margin = 2;
    juce::Image scratch;
};

} // namespace murmel
