// The chord machine card of the STATION page: the shape choice and the three pads,
// whose notes go through the UI MIDI queue like sung notes, and the chord line.
#include "editor/station/StationTab.h"

#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/UiMidi.h"
#include "theory/Chords.h"
#include "theory/Scales.h"

namespace murmel
{
namespace
{
constexpr int shapeGroup = 3692;
constexpr int clickMs = 600;
constexpr int chordLinePitch = 16; // the chord line's two lines, one under the other
const char* const shapeCaptions[] { "MAJ", "MIN", "7th", "AUTO" };
} // namespace

void StationTab::buildChordMachine()
{
    for (int i = 0; i < 4; ++i)
    {
        auto* button = shapeButtons.add (std::make_unique<juce::TextButton> (shapeCaptions[i]));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (shapeGroup, juce::dontSendNotification);
        button->setColour (juce::TextButton::buttonColourId, candies[(size_t) ((i + 1) % 4)]);
        button->setTitle (juce::String ("Chord shape: ") + shapeCaptions[i]);
        addAndMakeVisible (button);
    }
    shapeButtons[3]->setToggleState (true, juce::dontSendNotification);

    for (int i = 0; i < numChordPads; ++i)
    {
        const juce::String degree (chordPadDegrees[i]);
        auto* pad = padButtons.add (std::make_unique<ChordPad> (degree));
        pad->setColour (juce::TextButton::buttonColourId, candies[(size_t) i]);
        pad->setTitle ("Chord pad " + degree + ": the chord on degree " + degree + " of your key (hold to play)");
        pad->onStateChange = [this, i] { padStateChanged (i); };
        pad->onClick = [this, i] { padClicked (i); };
        addAndMakeVisible (pad);
    }
}

ChordShape StationTab::shape() const
{
    for (int i = 0; i < 3; ++i)
        if (shapeButtons[i]->getToggleState())
            return static_cast<ChordShape> (i);
    return ChordShape::automatic;
}

int StationTab::chordNotes (int pad, int* out) const
{
    const auto root = (int) rawValue (ids::root);
    const auto scale = juce::jlimit (0, numScales - 1, (int) rawValue (ids::scale));
    return chordPadNotes (pad, root, scale, shape(), out);
}

void StationTab::endChord (int pad)
{
    if (! padHeld[pad])
        return;
    for (int n = 0; n < padCount[pad]; ++n)
        pushUiMidi (processor, 0x80 | padChannel[pad], padNotes[pad][n], 0);
    padHeld[pad] = false;
    padPressed[pad] = false;
    padCount[pad] = 0;
}

void StationTab::startChord (int pad)
{
    endChord (pad);

    int notes[maxChordNotes] {};
    const auto count = std::min (chordNotes (pad, notes), (int) std::size (padNotes[pad]));
    if (count <= 0)
        return;

    // Room for these note-ons and, later, the note-offs of every note the pads then
    // hold: whatever else fills the queue, a note-off is never the one dropped.
    int held = count;
    for (int other = 0; other < numChordPads; ++other)
        held += padCount[other];
    if (uiMidiRoom (processor) < count + held)
        return;

    const auto channel = chordPadChannel (rawValue (ids::channel));
    for (int n = 0; n < count; ++n)
    {
        pushUiMidi (processor, 0x90 | channel, notes[n] & 127, 100);
        padNotes[pad][n] = notes[n] & 127;
    }
    padCount[pad] = count;
    padChannel[pad] = channel;
    padHeld[pad] = true;
    ++padChord[pad];
}

void StationTab::padStateChanged (int pad)
{
    auto* button = padButtons[pad];
    if (button->isDown())
    {
        // Only a real press starts a chord on the down state; a flash is followed by
        // its click, which decides.
        if (button->isPressing() && ! padHeld[pad])
        {
            startChord (pad);
            padPressed[pad] = padHeld[pad];
        }
        return;
    }

    if (! padHeld[pad] || ! padPressed[pad])
        return; // a click's chord keeps its 600 ms

    // A press released before the pad was ever drawn down (the message loop was busy,
    // so the press and its release arrive together) is a click the framework flashes:
    // it sounds like one, rather than ending in the same block it began.
    if (button->isReleasingUnseen())
    {
        padPressed[pad] = false;
        endAfterAClick (pad);
        return;
    }

    // Leaving the down state ends the chord of the press.
    endChord (pad);
}

void StationTab::padClicked (int pad)
{
    // The click that ends a press: the press played its chord and its release ended
    // it, or left it to sound as a click.
    if (padButtons[pad]->isReleasing())
        return;

    startChord (pad);
    if (padHeld[pad])
        endAfterAClick (pad);
}

void StationTab::endAfterAClick (int pad)
{
    juce::Component::SafePointer<StationTab> self (this);
    const auto chord = padChord[pad];
    juce::Timer::callAfterDelay (clickMs, [self, pad, chord]
    {
        if (self != nullptr && self->padHeld[pad] && self->padChord[pad] == chord)
            self->endChord (pad);
    });
}

juce::Rectangle<int> StationTab::chordLineBox (int line) const
{
    const auto top = chordTextArea.getCentreY() - chordLinePitch;
    return { chordTextArea.getX(), top + chordLinePitch * line, chordTextArea.getWidth(), chordLinePitch };
}

void StationTab::paintChordLine (juce::Graphics& g)
{
    // Two lines, each kept on one line of its own: a wrapped sentence would push a
    // third line under the card's edge. The font is the current one, narrowed (never
    // shortened) for the widest line to fit the width with a pixel to spare on each
    // side: a line even a fraction too wide would lose its last glyphs.
    const auto lines = juce::StringArray::fromLines (chordText);
    auto font = g.getCurrentFont();
    float widest = 0.0f;
    for (auto& line : lines)
        widest = std::max (widest, font.getStringWidthFloat (line));
    const auto width = (float) chordTextArea.getWidth() - 2.0f;
    if (widest > width)
        font.setHorizontalScale (font.getHorizontalScale() * width / widest);

    juce::Graphics::ScopedSaveState keep (g);
    g.setFont (font);
    for (int line = 0; line < std::min (lines.size(), 2); ++line)
        g.drawText (lines[line], chordLineBox (line), juce::Justification::centred, false);
}

} // namespace murmel
