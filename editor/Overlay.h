#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A component laid over the whole editor (the Taste Test) that sees through to the
    page in places and covers it with an opaque card in others.

    The editor's animation repaints around its sparks: under the card a spark never
    shows, so it needs no repaint there, and elsewhere the overlay draws the same
    pixels under any clip except where it draws shapes straight onto the window. */
class Overlay : public juce::Component
{
public:
    /** The part of area (in the parent's coordinates) that the overlay paints opaque;
        nothing until it has painted. */
    virtual juce::RectangleList<int> hiddenPart (juce::Rectangle<int> area) const = 0;

    /** Where it draws shapes straight onto the window, in its own coordinates: a
        repaint from outside that touches one of these repaints all of it, since the
        software renderer shades a shape's edge a little differently where a clip cuts
        through it. */
    virtual juce::RectangleList<int> liveArea() const = 0;
};

} // namespace murmel
