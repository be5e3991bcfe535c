#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace murmel
{

/** Whether a paint through g reaches every pixel of area (in g's coordinates).

    A display that keeps what its last paint showed, to repaint only when that
    changes, may keep it only from a paint that drew all of it: a paint clipped to a
    part (an expose after a menu closes, a neighbour's repaint reaching over) draws
    only that part, and the rest of the screen still shows the older picture.

    The renderer tells only the bounds of its clip, so a clip made of pieces that
    reach area from all four sides but leave a hole inside it would count as
    covering it; the pieces of a window's repaint (components, small moving marks,
    exposed rectangles) hardly ever frame a display that way. */
bool paintCovers (const juce::Graphics& g, juce::Rectangle<int> area);

/** What a display's last paint of all of it showed, so that its refresh repaints only
    when what it would show now differs, and a paint of a part draws what the rest of
    the display still shows. */
template <typename Shown>
class ShownRecord
{
public:
    /** Whether now differs from what the last whole paint showed; true before one. */
    bool differs (const Shown& now) const { return ! shown.has_value() || ! (*shown == now); }

    /** What a paint through g draws: now, recorded, when the paint covers all of area;
        otherwise what the last whole paint showed (now, before there was one). */
    const Shown& toDraw (const juce::Graphics& g, juce::Rectangle<int> area, const Shown& now)
    {
        if (paintCovers (g, area))
            shown = now;
        return shown.has_value() ? *shown : now;
    }

private:
    std::optional<Shown> shown;
};

} // namespace murmel
