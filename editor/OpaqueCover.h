#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace murmel
{

/** Where a layer image is fully opaque, kept in 8-pixel blocks: whatever lies under
    a covered rectangle cannot show through, so it need not be drawn again. */
class OpaqueCover
{
public:
    OpaqueCover() = default;
    explicit OpaqueCover (const juce::Image& layer);

    /** Whether every pixel of r (in the layer's coordinates) is opaque; false where r
        leaves the layer. */
    bool covers (juce::Rectangle<int> r) const;

    /** The part of r (in the layer's coordinates) that lies in fully opaque blocks. */
    juce::RectangleList<int> coveredPart (juce::Rectangle<int> r) const;

private:
    static constexpr int block = 8;
    int columns = 0, rows = 0;
    std::vector<bool> opaque;
};

/** Where a layer image is not fully transparent, as one rectangle for each 8-row band
    (a little more than the exact pixels): drawing the layer only there gives the same
    picture as drawing it whole, since a clear pixel changes nothing under it. */
juce::RectangleList<int> paintedArea (const juce::Image& layer);

} // namespace murmel
