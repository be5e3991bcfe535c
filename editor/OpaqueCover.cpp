/*
 * Reads a layer's alpha once, in the constructor, into one flag per 8-pixel block; covers() and
 * coveredPart() then answer from the flags without touching the image. Both lean towards "not
 * covered", so a caller may draw too much but does not skip a visible pixel. paintedArea() keeps
 * no state and leans towards "painted" for the same reason.
 */
#include "editor/OpaqueCover.h"

#include <algorithm>

namespace murmel
{

// Division drops partial blocks at the right and bottom: a width of 20 gives 2 columns, and pixels
// 16 to 19 count as uncovered.
OpaqueCover::OpaqueCover (const juce::Image& layer)
    : columns (layer.getWidth() / block), rows (layer.getHeight() / block),
      opaque ((size_t) (columns * rows), true)
{
    if (! layer.hasAlphaChannel())
        return;

    const juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readOnly);
    // Only ARGB rows can be read as PixelARGB; another format with alpha takes the slower
    // per-pixel call.
    const auto argb = layer.getFormat() == juce::Image::ARGB;
    for (int y = 0; y < rows * block; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < columns * block; ++x)
        {
            const auto alpha = argb ? line[x].getAlpha() : pixels.getPixelColour (x, y).getAlpha();
            if (alpha != 0xFF)
                opaque[(size_t) ((y / block) * columns + x / block)] = false;
        }
    }
}

bool OpaqueCover::covers (juce::Rectangle<int> r) const
{
    // Tested before the loops, since a rectangle outside the block grid would index the flags
    // wrongly.
    if (r.isEmpty() || r.getX() < 0 || r.getY() < 0 || r.getRight() > columns * block || r.getBottom() > rows * block)
        return false;

    // Right and bottom are exclusive, hence the -1: x from 4 to 16 touches blocks 0 and 1, not 2.
    for (int by = r.getY() / block; by <= (r.getBottom() - 1) / block; ++by)
        for (int bx = r.getX() / block; bx <= (r.getRight() - 1) / block; ++bx)
            if (! opaque[(size_t) (by * columns + bx)])
                return false;
    return true;
}

juce::RectangleList<int> OpaqueCover::coveredPart (juce::Rectangle<int> r) const
{
    juce::RectangleList<int> covered;
    r = r.getIntersection ({ 0, 0, columns * block, rows * block });
    if (r.isEmpty())
        return covered;

    for (int by = r.getY() / block; by <= (r.getBottom() - 1) / block; ++by)
        for (int bx = r.getX() / block; bx <= (r.getRight() - 1) / block; ++bx)
            if (opaque[(size_t) (by * columns + bx)])
                covered.add (juce::Rectangle<int> (bx * block, by * block, block, block).getIntersection (r));
    return covered;
}

juce::RectangleList<int> paintedArea (const juce::Image& layer)
{
    juce::RectangleList<int> area;
    if (layer.getFormat() != juce::Image::ARGB)
    {
        area.add (layer.getBounds());
        return area;
    }

    constexpr int band = 8;
    const juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readOnly);
    std::vector<bool> painted ((size_t) layer.getWidth());

    for (int top = 0; top < layer.getHeight(); top += band)
    {
        const auto height = juce::jmin (band, layer.getHeight() - top);
        std::fill (painted.begin(), painted.end(), false);
        for (int y = top; y < top + height; ++y)
        {
            const auto* line = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
            for (int x = 0; x < layer.getWidth(); ++x)
                if (line[x].getAlpha() != 0)
                    painted[(size_t) x] = true;
        }

        // One span per band, clear gaps included. With width 20 and columns 5 and 9 painted, the
        // reverse search stops at offset 10, so start is 5 and end 10.
        const auto first = std::find (painted.begin(), painted.end(), true);
        if (first == painted.end())
            continue;
        const auto last = std::find (painted.rbegin(), painted.rend(), true);
        const auto start = (int) (first - painted.begin());
        const auto end = layer.getWidth() - (int) (last - painted.rbegin());
        area.addWithoutMerging ({ start, top, end - start, height });
    }
    return area;
}

} // namespace murmel
