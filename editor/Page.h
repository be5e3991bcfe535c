#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** A page behind one of the editor's tabs.

    The editor repaints everything on every animation tick, and the software renderer
    pays for every pixel each time, so a page splits its drawing in two: what does not
    change between two resizes is drawn once into an image and reused, and only what
    moves is drawn on every paint. */
class Page : public juce::Component
{
public:
    Page() = default;

    /** Called by the editor's animation timer while this page is the one shown; hidden
        pages are never ticked. */
    virtual void tick() {}

    void paint (juce::Graphics&) final;

protected:
    /** What stays put until the next resize: card frames, captions, fixed pictures. */
    virtual void paintStatic (juce::Graphics&) {}

    /** What changes from one paint to the next, drawn over the static layer. */
    virtual void paintLive (juce::Graphics&) {}

    /** Drops the static layer, so that the next paint draws it again. */
    void invalidateStatic();

private:
    juce::Image staticLayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};

} // namespace murmel
