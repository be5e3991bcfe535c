#include "editor/Editor.h"

#include "editor/look/CandyLook.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "editor/look/ReduceMotion.h"
#include "editor/voice/TasteTest.h"
#include "processor/MurmelProcessor.h"
#include "quento/EmbeddedImage.h"
#include "quento/QuentoArt.h"

#include <cmath>
#include <map>
#include <vector>

namespace murmel
{

namespace
{
constexpr int editorWidth = 1000;
constexpr int editorHeight = 720;
constexpr int headerHeight = 74;
constexpr int tabRadioGroup = 369;

const juce::Image& headerImage (const char* name)
{
    // One static per name; the two header images are looked up by literal.
    static std::map<juce::String, juce::Image> images;
    auto found = images.find (name);
    if (found == images.end())
        found = images.emplace (name, quento::art::embeddedImage (name)).first;
    return found->second;
}

} // namespace

//==============================================================================
Editor::Editor (Processor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setLookAndFeel (&look());

    for (int i = 0; i < numTabs; ++i)
    {
        const auto& spec = tabSpecs()[(size_t) i];
        auto* tab = tabs.add (std::make_unique<juce::TextButton> (spec.name));
        tab->setColour (juce::TextButton::buttonColourId, spec.accent);
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (tabRadioGroup, juce::dontSendNotification);
        tab->onClick = [this, i] { showPage (i); };
        addAndMakeVisible (tab);
    }

    for (auto* page : pages())
        addChildComponent (page);
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);

    prevButton.setColour (juce::TextButton::buttonColourId, col::peri);
    nextButton.setColour (juce::TextButton::buttonColourId, col::peri);
    prevButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");
    prevButton.onClick = [this] { stepProgram (-1); };
    nextButton.onClick = [this] { stepProgram (1); };
    voiceTab.tasteTestButton.onClick = [this] { openTaste(); };

    tabs[0]->setToggleState (true, juce::dontSendNotification);
    showPage (0);
    shownProgramName = processor.getProgramName (processor.getCurrentProgram());

    setWantsKeyboardFocus (false);
    setSize (editorWidth, editorHeight);

    startTimer (readReduceMotion() ? 250 : 83);
}

Editor::~Editor()
{
    setLookAndFeel (nullptr);
}

std::array<Page*, numTabs> Editor::pages()
{
    return { &voiceTab, &samplerTab, &fxTab, &boardTab, &stationTab };
}

void Editor::showPage (int index)
{
    // The board page rebuilds itself whenever it becomes visible; a click on BOARD
    // while it is already shown rebuilds it here.
    const bool boardWasShown = boardTab.isVisible();
    const auto all = pages();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setVisible ((int) i == index);

    if (index == 3 && boardWasShown)
        boardTab.rebuild();
}

void Editor::stepProgram (int step)
{
    const auto count = juce::jmax (1, processor.getNumPrograms());
    processor.setCurrentProgram ((processor.getCurrentProgram() + step + count) % count);
    shownProgramName = processor.getProgramName (processor.getCurrentProgram());
    repaint();
}

void Editor::openTaste()
{
    auto taste = std::make_unique<TasteTest> (processor);
    taste->onClose = [this] { closeOverlay(); };
    showOverlay (std::move (taste));
}

void Editor::showOverlay (std::unique_ptr<juce::Component> component)
{
    overlay = std::move (component);
    if (overlay == nullptr)
        return;

    addAndMakeVisible (*overlay);
    overlay->toFront (false);
    overlay->setBounds (getLocalBounds());
    overlay->grabKeyboardFocus();
}

void Editor::closeOverlay()
{
    juce::Component::SafePointer<Editor> self (this);
    juce::MessageManager::callAsync ([self]
    {
        if (self != nullptr)
        {
            self->overlay = nullptr;
            self->repaint();
        }
    });
}

void Editor::resized()
{
    auto strip = juce::Rectangle<int> (382, 14, 410, 36);
    for (auto* tab : tabs)
    {
        tab->setBounds (strip.removeFromLeft (79));
        strip.removeFromLeft (4);
    }

    prevButton.setBounds (400, 52, 28, 22);
    nameArea = { 430, 52, 190, 22 };
    nextButton.setBounds (622, 52, 28, 22);

    for (auto* page : pages())
        page->setBounds (0, headerHeight, getWidth(), getHeight() - headerHeight);

    if (overlay != nullptr)
        overlay->setBounds (getLocalBounds());
}

void Editor::timerCallback()
{
    // The sparks as the window shows them: those of the last paint's phase, and
    // those the last tick drew, which reduced motion may have switched off since.
    const auto shownNow = movingArea();
    for (auto area : shownNow)
        shownSparks.addWithoutMerging (area);

    phase += 1.0f / 12.0f;

    for (auto* page : pages())
        if (page->isVisible())
            page->tick();

    // Everything else on the frame is still, and each page repaints what changes on
    // it, so a tick repaints only where the sparks were and are now, and the program
    // name and the focus ring where they changed.
    juce::RectangleList<int> region;
    followSparks (region);
    followFocus (region);
    followProgramName();

    if (region.isEmpty())
        return;
    for (auto r : withWholeDrawings (std::move (region)))
        repaint (r);
}

void Editor::followSparks (juce::RectangleList<int>& region)
{
    for (auto area : shownSparks)
        addUnlessHidden (region, area);
    shownSparks = movingArea();
    for (auto area : shownSparks)
        addUnlessHidden (region, area);
}

void Editor::addUnlessHidden (juce::RectangleList<int>& region, juce::Rectangle<int> area)
{
    // Under the header's card, under a page's opaque drawing and under the card of an
    // open overlay a spark never shows.
    juce::RectangleList<int> shown (area);
    shown.subtract (headerCover.coveredPart (area));
    for (auto* page : pages())
        shown.subtract (page->hiddenPart (area));
    if (auto* cover = dynamic_cast<const Overlay*> (overlay.get()))
        shown.subtract (cover->hiddenPart (area));
    region.add (shown);
}

void Editor::addShapeDrawings (const juce::Component& c, std::vector<juce::Rectangle<int>>& drawings) const
{
    for (auto* child : c.getChildren())
    {
        if (! child->isVisible() || child->getCachedComponentImage() != nullptr)
            continue;
        if (auto* page = dynamic_cast<const Page*> (child))
        {
            for (auto live : page->liveArea())
                drawings.push_back (getLocalArea (page, live));
        }
        else if (auto* cover = dynamic_cast<const Overlay*> (child))
        {
            for (auto live : cover->liveArea())
                drawings.push_back (getLocalArea (cover, live));
        }
        else
        {
            drawings.push_back (getLocalArea (child, child->getLocalBounds()));
        }
        addShapeDrawings (*child, drawings);
    }
}

juce::RectangleList<int> Editor::withWholeDrawings (juce::RectangleList<int> region) const
{
    // The software renderer shades a shape's edge a little differently where a clip
    // cuts through it, so whatever draws shapes straight onto the window and is
    // touched is repainted whole, as its own repaint would. A page on the board
    // draws what lies under a spark as a patch, the same under any clip, and a
    // control kept in an image is copied; the program name and the focus ring are
    // drawn here. An open overlay lays an image over the window, the same under any
    // clip, and draws shapes only in its live area.
    std::vector<juce::Rectangle<int>> drawings { nameArea };
    addShapeDrawings (*this, drawings);

    const auto ring = ringBand (shownFocusRing);
    const auto touches = [&region] (const juce::RectangleList<int>& drawing)
    {
        if (! region.intersects (drawing))
            return false;
        for (auto r : drawing)
            if (! region.containsRectangle (r))
                return true;
        return false;
    };

    for (auto grew = true; grew;)
    {
        grew = false;
        for (auto bounds : drawings)
        {
            if (bounds.isEmpty() || ! region.intersects (bounds) || region.containsRectangle (bounds))
                continue;
            region.add (bounds);
            grew = true;
        }
        if (touches (ring))
        {
            region.add (ring);
            grew = true;
        }
    }
    return region;
}

juce::RectangleList<int> Editor::ringBand (juce::Rectangle<int> ring)
{
    // The ring's stroke and its shading lie within 3 pixels outside its rectangle and,
    // where the rounded corners turn inwards, within 6 pixels inside: the control in
    // the middle is not part of the ring's drawing.
    juce::RectangleList<int> band;
    if (ring.isEmpty())
        return band;
    band.add (ring.expanded (3));
    band.subtract (ring.reduced (6));
    return band;
}

void Editor::followProgramName()
{
    // A host or an opened pack may change the program without a click here. The name
    // is drawn from this record, which changes only together with a repaint of the
    // whole name: a paint of part of it (an expose, the focus ring's repaint) draws
    // the same name as the rest.
    const auto name = processor.getProgramName (processor.getCurrentProgram());
    if (name == shownProgramName)
        return;
    shownProgramName = name;
    repaint (nameArea);
}

juce::Rectangle<int> Editor::focusRing() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || ! isParentOf (focused) || ! focused->isShowing())
        return {};
    return getLocalArea (focused, focused->getLocalBounds()).expanded (3);
}

void Editor::followFocus (juce::RectangleList<int>& region)
{
    // The ring lies outside the focused control, where its own repaint does not reach.
    // It is drawn only where this record says, so the ring that a tick erases is the
    // only one the window can show, however often the control moved in between.
    const auto ring = focusRing();
    if (ring == shownFocusRing)
        return;
    region.add (ringBand (shownFocusRing));
    region.add (ringBand (ring));
    shownFocusRing = ring;
}

//==============================================================================
void Editor::paint (juce::Graphics& g)
{
    refreshLayers();
    g.setOpacity (1.0f);
    drawImageInClip (g, still, {});

    for (auto area : movingArea())
    {
        if (! g.clipRegionIntersects (area) || headerCover.covers (area))
            continue;
        // Where the header's card hides the spark, the still picture stays: a patch
        // draws the scaled header images a shade differently.
        juce::Graphics::ScopedSaveState saved (g);
        for (auto covered : headerCover.coveredPart (area))
            g.excludeClipRegion (covered);
        patches.paint (g, area, getLocalBounds(), [&] (juce::Graphics& patch) { paintMovingBackdrop (patch, area); });
    }

    paintProgramName (g);
}

void Editor::refreshLayers()
{
    const auto w = getWidth(), h = getHeight();
    if (pcb.image.isValid() && pcb.image.getWidth() == w && pcb.image.getHeight() == h)
        return;

    pcb = generateBoard (w, h);

    header = juce::Image (juce::Image::ARGB, pcb.image.getWidth(), pcb.image.getHeight(), true);
    {
        juce::Graphics layer (header);
        paintHeader (layer);
    }
    headerCover = OpaqueCover (header);
    headerArea = paintedArea (header);

    // Everything under the children but the sparks and the program name, drawn in
    // the order of a full frame, so that showing it is the frame without them.
    still = juce::Image (juce::Image::RGB, pcb.image.getWidth(), pcb.image.getHeight(), false);
    {
        juce::Graphics layer (still);
        paintStill (layer, false);
    }

    // The beams over the children do not overlap one another inside the window, so
    // laying them in an image first and drawing that gives the same pixels.
    beamsOver = juce::Image (juce::Image::ARGB, still.getWidth(), still.getHeight(), true);
    {
        juce::Graphics layer (beamsOver);
        paintLightBeams (layer, getLocalBounds().toFloat(), 0.3f, false);
    }
    beamsOverArea = paintedArea (beamsOver);

    ++stillVersion;
    movingPhase = -1.0f;
}

void Editor::paintStill (juce::Graphics& g, bool sparks)
{
    g.setOpacity (1.0f);
    drawImageInClip (g, pcb.image, {});
    glow.paint (g, pcb, phase, sparks);
    paintLightBeams (g, getLocalBounds().toFloat(), 1.0f, true);

    // Most patches lie where the header draws nothing; its card and title are the
    // dearest part of a patch.
    const auto clip = g.getClipBounds();
    if (! headerArea.intersectsRectangle (clip))
        return;
    // Just below the card the header is only its shadow, one shape: laid from the
    // header's own image it gives the same pixels, without building the card again.
    if (clip.getY() >= headerHeight && clip.getBottom() <= headerHeight + 24)
        drawImageInClip (g, header, {});
    else
        paintHeader (g);
}

int Editor::backdropVersion() const
{
    return stillVersion;
}

void Editor::paintStillBackdrop (juce::Graphics& g, juce::Rectangle<int> area) const
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    g.setOpacity (1.0f);
    drawImageInClip (g, still, {});
}

const juce::RectangleList<int>& Editor::movingArea()
{
    refreshLayers();
    const auto sparks = ! reduceMotion();
    if (movingPhase != phase || movingSparks != sparks)
    {
        moving.clear();
        if (sparks)
            for (auto disc : glow.sparkBounds (pcb, phase))
                moving.add (disc.getIntersection (getLocalBounds()));
        movingPhase = phase;
        movingSparks = sparks;
    }
    return moving;
}

void Editor::paintMovingBackdrop (juce::Graphics& g, juce::Rectangle<int>)
{
    paintStill (g, ! reduceMotion());
}

void Editor::paintHeader (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = getHeight();

    // A spark's patch shows only a small piece of the header: a part that cannot
    // reach into the clip is left out, which leaves every pixel as it was.
    auto reaches = [&g] (juce::Rectangle<float> r) { return g.clipRegionIntersects (r.expanded (8.0f).toNearestInt()); };

    cardBox (g, { 6.0f, 4.0f, w - 12.0f, 70.0f }, {}, col::yellow);

    const juce::Rectangle<float> mascotArea { 10.0f, 4.0f, 60.0f, 60.0f }, titleArea { 76.0f, 10.0f, 300.0f, 44.0f },
                                 creditArea { 80.0f, 48.0f, 260.0f, 16.0f }, badgeArea { w - 66.0f, 6.0f, 56.0f, 56.0f };
    if (const auto& mascot = headerImage ("knob_murmel-midi_128.png"); mascot.isValid() && reaches (mascotArea))
        g.drawImage (mascot, mascotArea, juce::RectanglePlacement::centred);

    if (reaches (titleArea))
        candyTitle (g, "MURMEL MIDI", titleArea, 32.0f);

    if (reaches (creditArea))
    {
        g.setColour (col::muted);
        g.setFont (quento::art::gothic (12.5f));
        g.drawText ("voice -> MIDI  -  by QUENTO", creditArea.toNearestInt(), juce::Justification::centredLeft, true);
    }

    if (const auto& badge = headerImage ("quento_badge_128.png"); badge.isValid() && reaches (badgeArea))
        g.drawImage (badge, badgeArea, juce::RectanglePlacement::centred);

    // The program name comes between the badge and the credit; it changes with the
    // program, so it is drawn on every paint instead (the two never share a pixel).
    const juce::Rectangle<int> madeWith { 0, h - 14, getWidth() - 14, 14 };
    if (g.clipRegionIntersects (madeWith))
    {
        g.setColour (col::muted.withAlpha ((juce::uint8) 0xCC));
        g.setFont (quento::art::gothic (10.5f));
        g.drawText ("Made with JUCE", madeWith, juce::Justification::centredRight, true);
    }
}

void Editor::paintProgramName (juce::Graphics& g)
{
    if (! g.clipRegionIntersects (nameArea))
        return;
    g.setColour (col::text);
    g.setFont (quento::art::rounded (14.0f));
    g.drawText (shownProgramName, nameArea, juce::Justification::centred, true);
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    refreshLayers();
    g.setOpacity (1.0f);
    for (auto band : beamsOverArea)
    {
        juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (band))
            drawImageInClip (g, beamsOver, {});
    }

    // A control that moved since the last tick gets its ring from the next one, which
    // also erases the ring where the control was.
    const auto ring = focusRing();
    if (ring.isEmpty() || ring != shownFocusRing)
        return;

    g.setColour (col::yellow);
    g.drawRoundedRectangle (ring.toFloat(), 10.0f, 2.5f);
}

} // namespace murmel
