/*
 * Builds the STATION page, lays it out at fixed pixel positions and paints its cards, texts and
 * sound overview. The constructor creates the controls and then sets the first pitch; from then on
 * visibility drives the page. While it is visible, the decks poll and a 250 ms timer refreshes the
 * chord text; hiding it stops both, ends held chords and releases the plates. Drawing is split
 * between paintStatic, for the cards and the picture, and paintLive, for what changes, and small
 * changes repaint only their own area.
 */
#include "editor/station/StationTab.h"

#include "assets/MurmelAsset.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "theory/Scales.h"
#include "quento/QuentoArt.h"

namespace murmel
{
namespace
{
const juce::String plateHint = "Hold a plate while something plays. Press longer, or lower on the plate, for more "
                               "static, a darker filter, pulses nearer 6 a second and more echo.";

const juce::Image& chordArt()
{
    // Loaded on first use and then shared by every page instance.
    static const juce::Image image = murmelAsset ("station_chord.png");
    return image;
}
} // namespace

StationTab::StationTab (Processor& p)
    : processor (p),
      lengthKnob ("Length", 0.1, 8.0, 2.0, " s", col::pink, 1.5),
      brightKnob ("Bright", 0.0, 1.0, 0.5, "%", col::yellow, 0.0),
      driveKnob ("Drive", 0.0, 1.0, 0.2, "%", col::peri, 0.0),
      tapeKnob ("Tape", 0.0, 1.0, 0.0, "%", col::mint, 0.0),
      plate3 (p, 3),
      plate9 (p, 9)
{
    setName ("STATION");
    buildSoundMaker();
    buildChordMachine();

    for (auto* plate : { &plate3, &plate9 })
    {
        plate->onChange = [this] { repaintClipped (plateTextArea); };
        addAndMakeVisible (plate);
    }
    for (int i = 0; i < 3; ++i)
        addAndMakeVisible (deckViews.add (std::make_unique<DeckView> (processor, i)));

    // The first toggles were set without notification, so this call gives spec its frequency and
    // sets which pitch controls are enabled.
    refreshPitch();
}

StationTab::~StationTab()
{
    // The timer stops first, then the note-offs go out while the processor and the pad records are
    // still there.
    stopTimer();
    for (int pad = 0; pad < numChordPads; ++pad)
        endChord (pad);
    // A plate held while the window closes must not leave the effect running.
    plate3.release();
    plate9.release();
    chooser.reset();
}

// Returns the parameter's plain value, not a 0 to 1 position; an id the processor does not know
// reads as 0.
float StationTab::rawValue (const char* id) const
{
    const auto* value = processor.apvts.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

// Before the first layout the area is empty, and then nothing is repainted.
void StationTab::repaintClipped (juce::Rectangle<int> area)
{
    const auto clipped = area.getIntersection (getLocalBounds());
    if (! clipped.isEmpty())
        repaint (clipped);
}

void StationTab::visibilityChanged()
{
    const bool shown = isVisible();
    for (auto* deck : deckViews)
        deck->setPolling (shown);

    if (shown)
    {
        // Called once directly so the chord text is current at once, not after the first 250 ms.
        timerCallback();
        startTimer (250);
        return;
    }

    // Nothing goes on sounding or colouring the sound from a page no one sees.
    stopTimer();
    for (int pad = 0; pad < numChordPads; ++pad)
        endChord (pad);
    plate3.release();
    plate9.release();
}

// Works out spec.freq from the selected pitch button and enables the controls that apply to the
// current kind. Constructor, button clicks, note box and makeAndPlay all come through here.
void StationTab::refreshPitch()
{
    int selected = 0;
    for (int i = 0; i < toneButtons.size(); ++i)
        if (toneButtons[i]->getToggleState())
            selected = i;

    // NOTE uses equal temperament around note 69: with a4 at 440, note 60 gives 440 * 2^(-9/12),
    // about 261.6 Hz, and note 81 gives 880 Hz.
    if (selected < 4)
        spec.freq = stationTones()[(size_t) selected];
    else
        spec.freq = (double) rawValue (ids::a4) * std::pow (2.0, (noteBox.getSelectedId() - 69) / 12.0);

    // A kind without pitch disables the whole row; the note box also needs NOTE to be selected.
    const bool tonal = isTonal (spec.kind);
    for (auto* button : toneButtons)
        button->setEnabled (tonal);
    noteBox.setEnabled (tonal && selected == 4);
}

// Polls because root and scale can change without a call to this page. The shape buttons have no
// click handler either, so a new shape shows up here within about 250 ms.
void StationTab::timerCallback()
{
    const auto root = (int) rawValue (ids::root);
    // The value is used as an index, so it is held between 0 and numScales - 1.
    const auto scale = juce::jlimit (0, numScales - 1, (int) rawValue (ids::scale));
    const auto text = chordLine (root, scale, shape());
    if (text == chordText)
        return;
    chordText = text;
    repaintClipped (chordTextArea);
}

void StationTab::resized()
{
    makerCard = { 14, 6, 316, 420 };
    chordCard = { 342, 6, 316, 420 };
    plateCard = { 670, 6, 316, 420 };

    // Four buttons to a row: button 5 is in column 1 of row 1, at x = 102, y = 80.
    for (int i = 0; i < kindButtons.size(); ++i)
        kindButtons[i]->setBounds (30 + 72 * (i % 4), 48 + 32 * (i / 4), 68, 28);
    for (int i = 0; i < toneButtons.size(); ++i)
        toneButtons[i]->setBounds (juce::Rectangle<int> (28 + 44 * i, 112, 44, 28).reduced (2, 0));
    noteBox.setBounds (254, 112, 60, 28);

    int x = 28;
    for (auto* knob : { &lengthKnob, &brightKnob, &driveKnob, &tapeKnob })
    {
        knob->setBounds (x, 144, 72, 100);
        x += 72;
    }
    overviewArea = { 28, 248, 288, 56 };
    makeButton.setBounds (30, 312, 111, 32);
    toSamplerButton.setBounds (145, 312, 99, 32);
    saveButton.setBounds (248, 312, 66, 32);
    statusArea = { 28, 348, 288, 64 };

    // The chord machine column: the card inset by 14 at the sides, 40 at the top and
    // 14 at the bottom, then the picture, the shapes, the pads and the chord text.
    auto column = chordCard.withTrimmedLeft (14).withTrimmedRight (14).withTrimmedTop (40).withTrimmedBottom (14);
    chordArtArea = column.removeFromTop (178);
    column.removeFromTop (6);
    auto shapes = column.removeFromTop (28);
    // The column is 316 - 28 = 288 wide, so each shape gets a slot of 72 and is 68 wide after the
    // reduction.
    const auto shapeSlot = shapes.getWidth() / 4;
    for (auto* button : shapeButtons)
        button->setBounds (shapes.removeFromLeft (shapeSlot).reduced (2, 0));
    column.removeFromTop (10);
    auto pads = column.removeFromTop (92);
    const auto padSlot = pads.getWidth() / 3;
    for (auto* pad : padButtons)
        pad->setBounds (pads.removeFromLeft (padSlot).withSizeKeepingCentre (84, 84));
    column.removeFromTop (4);
    // What remains is 48 high, enough for the two chord lines of 16 each.
    chordTextArea = column;

    plate3.setBounds (684, 48, 144, 180);
    plate9.setBounds (828, 48, 144, 180);
    plateTextArea = { 684, 238, 288, 174 };

    // The decks start at x = 14, 341 and 668; the last ends at 986, level with the right edge of
    // the plate card.
    for (int i = 0; i < deckViews.size(); ++i)
        deckViews[i]->setBounds (14 + 327 * i, 434, 318, 206);
}

void StationTab::paintStatic (juce::Graphics& g)
{
    cardBox (g, makerCard.toFloat(), "SOUND MAKER", col::pink);
    cardBox (g, chordCard.toFloat(), "CANDY CHORDMACHINE 369", col::mint);
    cardBox (g, plateCard.toFloat(), "GOLD TOUCH PLATES", col::yellow);

    // Images are drawn with the current opacity, so it is reset in case the card drawing left a
    // translucent colour.
    g.setOpacity (1.0f);
    if (const auto& art = chordArt(); art.isValid())
        g.drawImage (art, chordArtArea.toFloat(), juce::RectanglePlacement::centred);

    g.setColour (col::card2.withAlpha ((juce::uint8) 0xE6));
    g.fillRoundedRectangle (overviewArea.toFloat(), 8.0f);
}

void StationTab::paintOverview (juce::Graphics& g)
{
    if (bars.empty())
    {
        g.setColour (col::muted);
        g.setFont (quento::art::gothic (12.0f));
        g.drawText ("Pick a sound, then MAKE", overviewArea, juce::Justification::centred, true);
        return;
    }

    const auto area = overviewArea.toFloat();
    // The bars share the width evenly: 96 of them would get 3 pixels each, drawn 2.5 wide with a
    // gap of 0.5.
    const auto w = area.getWidth() / (float) bars.size();
    g.setColour (col::pink);
    for (size_t b = 0; b < bars.size(); ++b)
    {
        // A full bar of 1.0 is 0.9 * 56 = 50.4 high, centred on the middle line; silence still
        // shows as a line one pixel high.
        const auto height = std::max (0.9f * area.getHeight() * bars[b], 1.0f);
        g.fillRect (area.getX() + (float) b * w, area.getCentreY() - height / 2.0f, std::max (w - 0.5f, 1.0f), height);
    }
}

void StationTab::paintLive (juce::Graphics& g)
{
    paintOverview (g);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (11.5f));
    g.drawFittedText (statusText, statusArea, juce::Justification::centredLeft, 2);

    g.setColour (col::text);
    // paintChordLine measures and narrows the current font, so it must be set before that call.
    // The narrowing is undone there, and the plate text below is drawn with this same font at its
    // normal width.
    g.setFont (quento::art::gothic (12.5f));
    paintChordLine (g);

    g.drawFittedText (plateReadOut(), plateTextArea, juce::Justification::centred, 3);
}

// Plate 3 takes precedence when both plates have a text; the hint shows when neither has.
juce::String StationTab::plateReadOut() const
{
    if (plate3.plateText.isNotEmpty())
        return plate3.plateText;
    return plate9.plateText.isNotEmpty() ? plate9.plateText : plateHint;
}

} // namespace murmel
