/*
 * Shows and edits a working list of zones, and reports to its owner through two callbacks.
 * onSelect follows the selection and the live values during a drag, while onChange marks a
 * finished edit. The list can also be replaced from the processor: a generation counter tells when
 * a newer list was requested, and edits by key or drop first take that list over. Position in the
 * list is also depth on screen, so painting runs forwards and hit testing backwards. The geometry
 * in zonegrid serves both, which keeps what is drawn and what is grabbed in step.
 */
#include "editor/sampler/ZoneGrid.h"

#include "editor/look/NoteName.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "quento/QuentoArt.h"
#include "sound/sampler/AutoMap.h"

namespace murmel
{
namespace
{
// One list for the hover test and the drop itself, so both accept the same files.
const char* const audioExtensions = "wav;aif;aiff;flac;ogg";

bool isBlackKey (int key)
{
    const auto k = key % 12;
    return k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
}

// Insets can exceed a small box: a box 5 wide less 8 would be -3, which becomes an empty rectangle
// here.
juce::Rectangle<int> nonNegative (int x, int y, int w, int h) { return { x, y, std::max (0, w), std::max (0, h) }; }
} // namespace

ZoneGrid::ZoneGrid (Processor& p) : processor (p)
{
    // Requests made before this grid existed count as seen, so followNewestRequest copies nothing
    // until the counter moves again.
    seenGeneration = processor.loadGeneration.load();
}

ZoneGrid::~ZoneGrid() = default;

void ZoneGrid::followNewestRequest()
{
    const auto newest = processor.loadGeneration.load();
    // Returning here leaves seenGeneration as it was, so a request that arrives during a press is
    // still noticed by a later call.
    if (newest == seenGeneration || isMouseButtonDown())
        return;

    seenGeneration = newest;
    zones = processor.requestedZones;
    // A shorter list pulls the selection back to its last zone: index 4 becomes 2 in a list of
    // three, and -1 in an empty one. Listeners are told even when the index stays the same,
    // because the zone behind it was replaced and pointers into the old list may no longer hold.
    selected = std::min (selected, (int32_t) zones.size() - 1);
    notifySelect();
    repaint();
}

// After this, followNewestRequest keeps the grid's own list until the counter moves again.
void ZoneGrid::agreeWithNewestRequest() { seenGeneration = processor.loadGeneration.load(); }

int ZoneGrid::zoneAt (juce::Point<float> point) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Later zones are painted over earlier ones, so the search runs from the end and the topmost
    // zone under the point wins.
    for (int i = (int) zones.size(); --i >= 0;)
        if (zonegrid::hitArea (zones[(size_t) i], w, h).contains (point))
            return i;
    return -1;
}

//==============================================================================
void ZoneGrid::mouseMove (const juce::MouseEvent& e)
{
    const auto index = zoneAt (e.position);
    if (index < 0)
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }

    const auto box = zonegrid::zoneBox (zones[(size_t) index], (float) getWidth(), (float) getHeight());
    // mouseDown asks the same question of the same box, so the cursor shows which drag a press
    // here would start.
    const auto mode = zonegrid::dragModeAt (box, e.position);
    setMouseCursor (mode == DragMode::lowKeyEdge || mode == DragMode::highKeyEdge ? juce::MouseCursor::LeftRightResizeCursor
                    : mode == DragMode::highVelEdge || mode == DragMode::lowVelEdge ? juce::MouseCursor::UpDownResizeCursor
                                                                                    : juce::MouseCursor::DraggingHandCursor);
}

void ZoneGrid::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    // The button is already down here, so take a newer list before anything else.
    const auto newest = processor.loadGeneration.load();
    // followNewestRequest would refuse now because of the held button, so its copy is done here.
    // The selection needs no clamping, as it is chosen anew below.
    if (newest != seenGeneration)
    {
        seenGeneration = newest;
        zones = processor.requestedZones;
    }

    selected = -1;
    dragMode = DragMode::none;

    const auto index = zoneAt (e.position);
    if (index >= 0)
    {
        selected = index;
        // The zone as it was at the press. mouseDrag works from this copy and not from the last
        // dragged state, so steps do not add up from one move to the next.
        dragStart = zones[(size_t) index];
        dragMode = zonegrid::dragModeAt (zonegrid::zoneBox (dragStart, (float) getWidth(), (float) getHeight()),
                                         e.position);
    }
    notifySelect();
    repaint();
}

void ZoneGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (selected < 0 || selected >= (int32_t) zones.size() || dragMode == DragMode::none)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto down = e.mouseDownPosition;
    // The offsets are differences between whole grid positions, counted from the press: from key
    // 60 to key 64 gives dk = 4, and moving back to key 60 gives 0 again.
    const auto dk = zonegrid::keyAt (e.position.x, w) - zonegrid::keyAt (down.x, w);
    const auto dv = zonegrid::velocityAt (e.position.y, h) - zonegrid::velocityAt (down.y, h);
    zones[(size_t) selected] = zonegrid::dragged (dragStart, dragMode, dk, dv);
    repaint();
    notifySelect();
}

void ZoneGrid::mouseUp (const juce::MouseEvent&)
{
    // The whole drag is reported as one change here; while it runs, mouseDrag calls only onSelect.
    if (selected >= 0 && dragMode != DragMode::none)
        notifyChange();
    dragMode = DragMode::none;
}

bool ZoneGrid::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Combinations with a modifier are left unhandled, so they can go on to whoever uses them as
    // shortcuts.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    followNewestRequest();
    const auto count = (int32_t) zones.size();

    if ((key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
        && selected >= 0 && selected < count)
    {
        // The index is cleared before any callback runs, since it would now name the next zone or
        // lie past the end.
        zones.erase (zones.begin() + selected);
        selected = -1;
        notifyChange();
        notifySelect();
        repaint();
        return true;
    }

    const bool right = key.isKeyCode (juce::KeyPress::rightKey);
    if ((right || key.isKeyCode (juce::KeyPress::leftKey)) && count > 0)
    {
        // With nothing selected, right starts at the first zone and left at the last. Otherwise
        // the step wraps round; adding count keeps the left step from going negative: from 0 of 5,
        // (0 + 5 - 1) % 5 = 4.
        if (selected < 0)
            selected = right ? 0 : count - 1;
        else
            selected = (selected + count + (right ? 1 : -1)) % count;
        notifySelect();
        repaint();
        return true;
    }
    return false;
}

//==============================================================================
bool ZoneGrid::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One usable file is enough to accept the drag, and filesDropped leaves out the rest. The path
    // is tested first because juce::File expects an absolute one.
    for (const auto& path : files)
        if (juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (audioExtensions))
            return true;
    return false;
}

void ZoneGrid::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void ZoneGrid::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void ZoneGrid::filesDropped (const juce::StringArray& files, int x, int y)
{
    // A drop ends the hover as well, so the tint is cleared here and not left to fileDragExit.
    dragHover = false;
    followNewestRequest();

    juce::Array<juce::File> audio;
    for (const auto& path : files)
        if (juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (audioExtensions))
            audio.add (juce::File (path));

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto band = zonegrid::dropLayerBand ((float) y, h, ! zones.empty());
    const auto mapped = autoMap (audio, zonegrid::dropStartKey ((float) x, w), band.low, band.high);
    zones.insert (zones.end(), mapped.begin(), mapped.end());
    // New zones go to the end of the list, which puts them on top, and the last one is selected.
    // If nothing was mapped into an empty list, this gives -1, no selection.
    selected = (int32_t) zones.size() - 1;

    notifyChange();
    notifySelect();
    repaint();
}

//==============================================================================
void ZoneGrid::resized() { background = {}; }

void ZoneGrid::paintBackground (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (col::bg);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    g.setFont (quento::art::gothic (10.5f));
    for (int k = zonegrid::firstKey; k < zonegrid::firstKey + zonegrid::numKeys; ++k)
    {
        const auto left = zonegrid::keyLeft (k, w), right = zonegrid::keyRight (k, w);
        if (isBlackKey (k))
        {
            // The cast selects the withAlpha that takes 0 to 255; the other one takes a float from
            // 0 to 1.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x08));
            g.fillRect (juce::Rectangle<float> (left, 0.0f, right - left, h));
        }
        else if (k % 12 == 0)
        {
            const auto x = (int) left;
            g.setColour (col::peri.withAlpha ((juce::uint8) 0x33));
            g.fillRect (x, 0, 1, getHeight());
            g.setColour (col::muted);
            g.drawText (noteName (k), x + 3, getHeight() - 16, 30, 14, juce::Justification::centredLeft, false);
        }
    }

    g.setColour (col::peri.withAlpha ((juce::uint8) 0x1f));
    for (auto fraction : { 0.75f, 0.5f, 0.25f })
        g.fillRect (0, (int) (fraction * h), getWidth(), 1);
}

void ZoneGrid::paintZone (juce::Graphics& g, size_t i) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& zone = zones[i];
    const bool isSelected = (int32_t) i == selected;
    const auto box = zonegrid::zoneBox (zone, w, h);

    // The colour comes from the place in the list, so zones 0 and 4 share one, and deleting a zone
    // shifts the colours of those after it. Both alphas let overlapping zones show through.
    g.setColour (candies[i % 4].withAlpha ((juce::uint8) (isSelected ? 0xd9 : 0x73)));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (isSelected ? col::yellow : col::ink);
    g.drawRoundedRectangle (box, 6.0f, isSelected ? 2.5f : 1.5f);

    // The dot marks the middle of the root key, which can lie outside the box when the root is
    // outside the zone's key range.
    const auto rootX = (zonegrid::keyLeft (zone.root, w) + zonegrid::keyRight (zone.root, w)) * 0.5f;
    g.setColour (col::ink);
    g.fillEllipse (rootX - 3.5f, box.getBottom() - 6.0f - 3.5f, 7.0f, 7.0f);

    const auto b = box.toNearestInt();
    if (box.getWidth() > 40.0f)
    {
        g.setColour (col::ink);
        g.setFont (quento::art::gothic (11.0f));
        g.drawFittedText (juce::File (zone.file).getFileNameWithoutExtension(),
                          nonNegative (b.getX() + 4, b.getY() + 2, b.getWidth() - 8, b.getHeight() - 4),
                          juce::Justification::topLeft, 2);
    }
    if (zone.release)
    {
        g.setColour (col::hot);
        g.setFont (quento::art::rounded (10.0f));
        g.drawText ("REL", nonNegative (b.getX() + 3, b.getY() + 3, b.getWidth() - 6, b.getHeight() - 6),
                    juce::Justification::bottomRight, false);
    }
}

void ZoneGrid::paint (juce::Graphics& g)
{
    // The background image needs a width and a height above zero.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The grid is drawn again whenever a zone is chosen, dragged or changed, a drop
    // hovers over it, or a repaint from outside reaches it (the focus ring around it):
    // the keys and lines change only with the size, so they come from an image.
    if (! background.isValid())
    {
        background = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics layer (background);
        paintBackground (layer);
    }
    g.drawImageAt (background, 0, 0);

    for (size_t i = 0; i < zones.size(); ++i)
        paintZone (g, i);

    if (zones.empty())
    {
        g.setColour (col::muted);
        g.setFont (quento::art::rounded (17.0f));
        g.drawFittedText ("Drop .wav / .aif / .flac files here\nfile names like \"Piano C3.wav\" map themselves",
                          nonNegative (20, 20, getWidth() - 40, getHeight() - 40), juce::Justification::centred, 2);
    }

    // The tint comes last so that it covers the zones too.
    if (dragHover)
    {
        g.setColour (col::yellow.withAlpha ((juce::uint8) 0x40));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
    }
}

} // namespace murmel
