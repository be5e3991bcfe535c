#pragma once

#include "editor/OpaqueCover.h"
#include "editor/PatchPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace murmel
{

class PageBackdrop;

/** A page behind one of the editor's tabs.

    The software renderer pays for every pixel it paints, so a page splits its drawing
    in two: what does not change between two resizes is drawn once into an image and
    reused, and only what moves is drawn on every paint. A page repaints what changed
    itself; the editor's animation tick repaints only around its moving sparks.

    Inside the editor a page is opaque: it bakes what the editor shows under it into
    its static layer, so the board under the page is never painted, and redraws only
    the few moving sparks of the board that its static drawing leaves visible. */
class Page : public juce::Component
{
public:
    Page() = default;

    /** Called by the editor's animation timer while this page is the one shown; hidden
        pages are never ticked. */
    virtual void tick() {}

    void paint (juce::Graphics&) final;
    void parentHierarchyChanged() override;
    void childrenChanged() override;

    /** The part of area (in the parent's coordinates) where the page is shown and its
        static drawing is opaque: nothing under it shows there, so a change of what
        lies under it needs no repaint. Nothing until the page has painted. */
    juce::RectangleList<int> hiddenPart (juce::Rectangle<int> area) const;

    /** Where paintLive draws, in the page's coordinates. The software renderer shades
        an edge a little differently where a clip cuts through it, so a repaint of the
        page from outside (a spark going by) that touches one of these repaints all of
        it, as the page's own repaint of it would. The static layer is an image, drawn
        the same under any clip, so the rest of the page needs no such care; the same
        holds for a page inside a page. */
    virtual juce::RectangleList<int> liveArea() const { return {}; }

protected:
    /** What stays put until the next resize: card frames, captions, fixed pictures. */
    virtual void paintStatic (juce::Graphics&) {}

    /** What changes from one paint to the next, drawn over the static layer. */
    virtual void paintLive (juce::Graphics&) {}

    /** Drops the static layer, so that the next paint draws it again. */
    void invalidateStatic();

private:
    PageBackdrop* findBackdrop() const;
    /** The part of area (in the parent's coordinates) that this page's static drawing
        and the pages inside it paint opaque. */
    juce::RectangleList<int> coveredPart (juce::Rectangle<int> area) const;
    void drawStaticLayer (juce::Graphics&, PageBackdrop*);

    juce::Image staticLayer;
    juce::Image bakedLayer;
    OpaqueCover staticCover;
    int bakedVersion = 0;
    juce::Point<int> bakedAt;
    PatchPainter patches;
    std::vector<Page*> innerPages; // the pages among the children, which hide what lies under them

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};

} // namespace murmel
