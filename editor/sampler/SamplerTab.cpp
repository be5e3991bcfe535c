/*
 * Lays out and drives the sampler page, whose working list of zones lives in the grid. Edits from
 * the grid or the inspector go through pushZones() to the processor; when it announces a change,
 * changeListenerCallback() copies the zones back and refreshes the waveform and inspector.
 * showSelected() has to run after the list or the selection changes, because the inspector is
 * handed a pointer into that list. File and name dialogs answer later, so their callbacks first
 * check that the page still exists. A timer that runs only while the page is visible keeps the
 * status line current.
 */
#include "editor/sampler/SamplerTab.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "quento/QuentoArt.h"

namespace murmel
{
namespace
{
// zenity and the framework's own dialog match patterns case-sensitively here, so
// the upper-case spellings that cameras and old samplers write are offered too.
const char* const samplePatterns = "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.WAV;*.AIF;*.AIFF;*.FLAC;*.OGG";

// Keeps the map's order, so that an index into the grid's list can be tried on the map as well, as
// showSelected() does.
std::vector<SampleZone> zonesOf (const SampleMap& map)
{
    std::vector<SampleZone> zones;
    zones.reserve (map.zones.size());
    for (const auto& loaded : map.zones)
        zones.push_back (loaded.zone);
    return zones;
}
} // namespace

SamplerTab::SamplerTab (Processor& p)
    : grid (p),
      keyboard (p.keyboardState),
      processor (p),
      attack (p.apvts, ids::smpAtk, "Attack", col::pink),
      decay (p.apvts, ids::smpDec, "Decay", col::yellow),
      sustain (p.apvts, ids::smpSus, "Sustain", col::peri),
      release (p.apvts, ids::smpRel, "Release", col::mint),
      cutoff (p.apvts, ids::smpCut, "Filter", col::pink),
      resonance (p.apvts, ids::smpRes, "Resonance", col::yellow),
      lfoRate (p.apvts, ids::lfoRate, "LFO Rate", col::peri),
      lfoDepth (p.apvts, ids::lfoDepth, "LFO Depth", col::mint),
      lfoShape (p.apvts, ids::lfoShape, "LFO shape"),
      lfoTarget (p.apvts, ids::lfoTarget, "LFO target"),
      source (p.apvts, ids::source, "Sound source"),
      level (p.apvts, ids::smpVol, "Sampler level", col::mint, false)
{
    setName ("SAMPLER");

    grid.setTitle ("Sample zones");
    grid.setDescription ("Drop .wav files here to make zones. Drag a zone to move it, drag its edges to resize, "
                         "Delete removes it.");
    grid.setWantsKeyboardFocus (true);

    keyboard.setTitle ("Preview keyboard");
    // 108 - 21 + 1 = 88 keys, the same span as the grid above.
    keyboard.setAvailableRange (21, 108);
    keyboard.setLowestVisibleKey (36);

    addButton.setColour (juce::TextButton::buttonColourId, col::pink);
    openButton.setColour (juce::TextButton::buttonColourId, col::peri);
    exportButton.setColour (juce::TextButton::buttonColourId, col::mint);
    clearButton.setColour (juce::TextButton::buttonColourId, col::card2.brighter (0.4f));

    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &grid, &keyboard, &waveView, &inspector, &attack, &decay, &sustain, &release, &cutoff, &resonance,
             &lfoRate, &lfoDepth, &lfoShape, &lfoTarget, &source, &level, &addButton, &exportButton, &openButton,
             &clearButton })
        addAndMakeVisible (c);

    grid.onChange = [this] { pushZones(); };
    grid.onSelect = [this] { showSelected(); };
    // This edit is made outside the grid, so the grid has to be told to redraw as well.
    inspector.onChange = [this]
    {
        grid.repaint();
        pushZones();
    };
    addButton.onClick = [this] { addSamples(); };
    exportButton.onClick = [this] { exportPack(); };
    openButton.onClick = [this] { openPack(); };
    clearButton.onClick = [this] { clear(); };

    choose = [this] (const ChooserRequest& request, ChooserAnswer answer)
    {
        // The chooser must outlive this call, because its answer comes later; the member keeps it
        // alive, and a new request destroys the one before.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.initial, request.patterns);
        chooser->launchAsync (request.flags, [answer = std::move (answer)] (const juce::FileChooser& c)
                              { answer (c.getResults()); });
    };

    askName = [] (const juce::String& proposal, std::function<void (int, const juce::String&)> answer)
    {
        // Nothing here owns the window: the final true passed to enterModalState() has it deleted
        // once it is dismissed.
        auto* prompt = new juce::AlertWindow ("Name your instrument",
                                              "It becomes <name>.murmel (samples, map, Board, effects).",
                                              juce::MessageBoxIconType::NoIcon);
        prompt->addTextEditor ("name", proposal);
        prompt->addButton ("EXPORT", 1, juce::KeyPress (juce::KeyPress::returnKey));
        prompt->addButton ("Cancel", 0);
        // The callback runs before the window is deleted, so it can still read the field.
        prompt->enterModalState (true, juce::ModalCallbackFunction::create ([prompt, answer] (int result)
                                 { answer (result, prompt->getTextEditorContents ("name")); }),
                                 true);
    };

    processor.zonesChanged.addChangeListener (this);
    grid.zones = zonesOf (*processor.sampler.sharedMap);
    grid.agreeWithNewestRequest();
    // A load already under way (the state's reload at start-up) is the newest list.
    if (processor.pendingLoads.load() > 0)
        grid.zones = processor.requestedZones;
    // Nothing has filled the waveform view and the inspector yet, so they are set once here.
    showSelected();
}

SamplerTab::~SamplerTab()
{
    // The broadcaster belongs to the processor, which can outlive this page and would otherwise
    // call a destroyed listener.
    processor.zonesChanged.removeChangeListener (this);
}

//==============================================================================
void SamplerTab::resized()
{
    const juce::Rectangle<int> gridArea (28, 46, 944, 192);
    grid.setBounds (gridArea);
    // The keyboard works out its key widths from its own width with the grid's column geometry, so
    // it needs the grid's left edge and width. Its top is 46 + 192 + 6 = 244.
    keyboard.setBounds (gridArea.getX(), gridArea.getBottom() + 6, gridArea.getWidth(), 48);

    waveView.setBounds (28, 348, 572, 90);
    inspector.setBounds (zoneCard.getX() + 14, zoneCard.getY() + 132, zoneCard.getWidth() - 28, 150);

    const auto c = zoneCard.getWidth() - 20, q = c / 4;
    auto x = zoneCard.getX() + 10;
    const auto y = zoneCard.getBottom() - 46;
    int left = c;
    for (auto* button : { &addButton, &openButton, &exportButton, &clearButton })
    {
        // Integer division can leave a few pixels over, and the last button takes them so that the
        // row fills its width. Here 580 / 4 = 145 for each; a row of 582 would give 145 three
        // times and then 147. The clear button must therefore stay last in the list.
        const auto w = button == &clearButton ? left : std::min (left, q);
        button->setBounds (x, y, w, 40);
        x += w;
        left -= w;
    }

    const auto sx = shapeCard.getX(), sy = shapeCard.getY();
    // Offsets from the card's corner. Columns are 86 apart for knobs 84 wide and rows 112 apart
    // for knobs 110 high, which leaves 2 pixels between neighbours; the last column ends at 268 +
    // 84 = 352 of the card's 362.
    const std::pair<Knob*, juce::Point<int>> knobs[] {
        { &attack, { 10, 30 } },   { &decay, { 96, 30 } },      { &sustain, { 182, 30 } },  { &release, { 268, 30 } },
        { &cutoff, { 10, 142 } }, { &resonance, { 96, 142 } }, { &lfoRate, { 182, 142 } }, { &lfoDepth, { 268, 142 } },
    };
    for (auto& [knob, at] : knobs)
        knob->setBounds (sx + at.x, sy + at.y, 84, 110);
    lfoShape.setBounds (sx + 14, sy + 258, 110, 28);
    lfoTarget.setBounds (sx + 130, sy + 258, 100, 28);
    source.setBounds (sx + 236, sy + 258, 112, 28);
    level.setBounds (sx + 14, sy + 288, shapeCard.getWidth() - 28, 34);
}

// resized() places most controls from these same rectangles, but the grid and the waveform view
// have fixed coordinates and must be moved by hand if their card moves.
void SamplerTab::paintStatic (juce::Graphics& g)
{
    cardBox (g, mapCard.toFloat(), "SAMPLE MAP  -  keys across, velocity up", col::pink);
    cardBox (g, zoneCard.toFloat(), "ZONE", col::yellow);
    cardBox (g, shapeCard.toFloat(), "SHAPE", col::mint);
}

// The strip right of the map card's title: x from 14 + 392 = 406 to 974, which is 12 pixels short
// of the card's right edge. The width is held at zero or more in case the card becomes narrower
// than 404.
juce::Rectangle<int> SamplerTab::statusArea() const
{
    return { mapCard.getX() + 392, mapCard.getY() + 6, std::max (0, mapCard.getWidth() - 404), 22 };
}

// Encloses statusArea() with 12 pixels to spare at the sides and 6 above and below: x 394 to 986,
// y 6 to 40. If the text area moves, this must move with it, or old text stays on screen.
juce::Rectangle<int> SamplerTab::statusRepaintArea() const
{
    return juce::Rectangle<int> (mapCard.getX() + 380, mapCard.getY(), mapCard.getRight() - mapCard.getX() - 380, 34)
        .getIntersection (getLocalBounds());
}

// Loading takes precedence over the stored message without erasing it, so a message set during a
// load appears once the count is back to zero.
juce::String SamplerTab::statusLine() const
{
    return processor.pendingLoads.load() > 0 ? juce::String ("Loading samples...") : status;
}

void SamplerTab::paintLive (juce::Graphics& g)
{
    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.5f));
    g.drawText (statusLine(), statusArea(), juce::Justification::centredRight, true);
}

void SamplerTab::visibilityChanged()
{
    // Four checks a second while the page can be seen and none while it is hidden.
    if (isVisible())
        startTimer (250);
    else
        stopTimer();
}

void SamplerTab::timerCallback()
{
    grid.followNewestRequest();

    // The loads run elsewhere; the status line is drawn again only when what it
    // says has changed.
    if (auto line = statusLine(); line != shownStatus)
    {
        // Remembered before the repaint is asked for, so the next tick finds the two equal and
        // each change costs one repaint.
        shownStatus = std::move (line);
        repaint (statusRepaintArea());
    }
}

//==============================================================================
void SamplerTab::pushZones()
{
    // Sends the whole list, not the single edit. The request goes out first, so that the newest
    // one the grid then agrees with is this one.
    processor.setZones (grid.zones);
    grid.agreeWithNewestRequest();
}

void SamplerTab::takeInstalledZones()
{
    // While a newer request is loading, the installed map is already old: the grid
    // shows the newest list, and takes the fitted zones when its map arrives.
    grid.zones = processor.pendingLoads.load() == 0 ? zonesOf (*processor.sampler.sharedMap)
                                                    : processor.requestedZones;
    grid.agreeWithNewestRequest();
    // A shorter list pulls the selection back to its last zone: with 3 zones left, 4 becomes 2. An
    // empty list gives -1, which means no selection; the cast comes before the subtraction to keep
    // that negative.
    grid.selected = std::min (grid.selected, (int32_t) grid.zones.size() - 1);
    grid.repaint();
    // Assigning the list may have moved its elements, so the inspector needs a fresh pointer.
    showSelected();
}

void SamplerTab::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Replacing the list while the mouse is held on the grid would swap the zones out from under a
    // drag.
    if (! grid.isMouseButtonDown())
        takeInstalledZones();
    repaint();

    if (pendingExport && processor.pendingLoads.load() == 0)
    {
        // Copied and cleared before the export runs, so that a later change message cannot start
        // the same job twice.
        const auto job = *pendingExport;
        pendingExport.reset();
        exportWhenLoaded (job.folder, job.name);
    }
}

// Looks up two things for the selected zone: its own map entry for the waveform, and any loaded
// audio of its file for the length and rate. The grid's list can be ahead of the installed map, so
// either may be absent.
void SamplerTab::showSelected()
{
    const auto index = grid.selected;
    SampleZone* zone = index >= 0 && index < (int32_t) grid.zones.size() ? &grid.zones[(size_t) index] : nullptr;
    // One local copy, so that every lookup below reads the same map.
    const auto map = processor.sampler.sharedMap;

    // The waveform shows this zone's own entry, never another zone that plays the
    // same file with other marks; the file's length can come from any entry with it.
    const LoadedZone* entry = nullptr;
    const LoadedZone* audio = nullptr;
    if (zone != nullptr && map != nullptr)
    {
        // The index alone is not enough. With files A and B in the map and A just deleted in the
        // grid, grid index 0 is B while map index 0 is still A: no entry, so no waveform, but the
        // search below finds B at map index 1 and supplies its length.
        if (index < (int32_t) map->zones.size() && map->zones[(size_t) index].zone.file == zone->file)
            entry = &map->zones[(size_t) index];
        if (entry != nullptr && entry->buffer != nullptr)
            audio = entry;
        else
            for (const auto& loaded : map->zones)
                if (loaded.buffer != nullptr && loaded.zone.file == zone->file)
                {
                    audio = &loaded;
                    // The first match will do, since only the length and rate are read from it.
                    break;
                }
    }

    // Map and index go together: either both are real or they are null and -1.
    waveView.show (entry != nullptr ? map : nullptr, entry != nullptr ? index : -1);
    // Without audio the inspector gets one frame at 44100 Hz, and false as its last argument to
    // say that no audio was found.
    const auto frames = audio != nullptr ? audio->buffer->getNumSamples() : 1;
    const auto rate = audio != nullptr ? audio->sourceSampleRate : 44100.0;
    inspector.show (zone, frames, rate, audio != nullptr);
}

//==============================================================================
void SamplerTab::addSamples()
{
    choose ({ "Add samples", {}, samplePatterns,
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                  | juce::FileBrowserComponent::canSelectMultipleItems },
            [safe = juce::Component::SafePointer<SamplerTab> (this)] (const juce::Array<juce::File>& files)
            {
                // A cancelled chooser answers with an empty list, which must not reach the grid.
                if (safe == nullptr || files.isEmpty())
                    return;
                juce::StringArray paths;
                for (const auto& f : files)
                    paths.add (f.getFullPathName());
                // Chosen files take the same way in as dropped ones, as if let go a third across
                // and halfway down the grid: 944 / 3 = 314 and 192 / 2 = 96.
                safe->grid.filesDropped (paths, safe->grid.getWidth() / 3, safe->grid.getHeight() / 2);
            });
}

void SamplerTab::exportPack()
{
    choose ({ "Export the instrument pack into...",
              juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), {},
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories },
            [safe = juce::Component::SafePointer<SamplerTab> (this)] (const juce::Array<juce::File>& folders)
            {
                // An empty list and a blank first entry both count as cancelled.
                if (safe != nullptr && ! folders.isEmpty() && folders[0] != juce::File())
                    safe->askForPackName (folders[0]);
            });
}

void SamplerTab::askForPackName (const juce::File& folder)
{
    // The folder is captured by value, because the reference passed in may be gone by the time the
    // name is answered.
    askName (processor.lastPackName.isEmpty() ? juce::String ("My Murmel") : processor.lastPackName,
             [safe = juce::Component::SafePointer<SamplerTab> (this), folder] (int result, const juce::String& name)
             {
                 if (safe == nullptr || result != 1)
                     return;
                 // There is one waiting slot, so confirming another export during the same load
                 // replaces the earlier one. changeListenerCallback() runs it when no load is
                 // pending.
                 if (safe->processor.pendingLoads.load() > 0)
                     safe->pendingExport = PendingExport { folder, name };
                 else
                     safe->exportWhenLoaded (folder, name);
             });
}

void SamplerTab::exportWhenLoaded (const juce::File& folder, const juce::String& name)
{
    // Call this only when no load is pending; both callers check that first.
    const auto result = processor.exportPack (folder, name);
    setStatus (result.failed() ? result.getErrorMessage() : "Exported. It's in " + folder.getFileName());
}

void SamplerTab::openPack()
{
    choose ({ "Open a .murmel pack", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory), {},
              juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories },
            [safe = juce::Component::SafePointer<SamplerTab> (this)] (const juce::Array<juce::File>& folders)
            {
                if (safe == nullptr || folders.isEmpty() || folders[0] == juce::File())
                    return;

                const auto result = safe->processor.openPack (folders[0]);
                // On failure the grid's list and selection stay as they were, and only the message
                // changes.
                if (result.failed())
                    return safe->setStatus (result.getErrorMessage());

                // The pack's zones are the grid's list at once, so an edit made while
                // they load builds on them.
                safe->grid.zones = safe->processor.requestedZones;
                safe->grid.agreeWithNewestRequest();
                // The old index would point at an unrelated zone of the new pack.
                safe->grid.selected = -1;
                safe->grid.repaint();
                safe->showSelected();
                safe->setStatus ("Opened " + safe->processor.lastPackName);
            });
}

void SamplerTab::clear()
{
    grid.zones.clear();
    // Changing the grid's members directly does not call its callbacks, so the push, the refresh
    // and the repaint are all done by hand. With -1 selected, showSelected() hands the inspector
    // null instead of a pointer into the emptied list.
    grid.selected = -1;
    pushZones();
    showSelected();
    grid.repaint();
}

void SamplerTab::setStatus (const juce::String& text)
{
    status = text;
    // Takes the line as it will be drawn, which during a load is not the text just stored, so the
    // next timer tick sees no difference and asks for no second repaint.
    shownStatus = statusLine();
    repaint();
}

} // namespace murmel
