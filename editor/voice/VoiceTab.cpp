/*
 * Lays out the voice controls and keeps the live displays moving from one timer. Each tick
 * refreshes the displays, copies new input samples from the processor's ring to the scope, drains
 * a recording take and rebuilds the status text. resized() computes the card rectangles and
 * captions that paintStatic() draws, while paintLive() draws the two lines that change by
 * themselves. Those lines ask for a repaint of their own area when their text differs. scopeRead
 * is the page's place in the input ring and has to be moved up whenever the timer has been
 * standing still.
 */
#include "editor/voice/VoiceTab.h"

#include "editor/Tabs.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/PaintCovers.h"
#include "editor/look/Palettes.h"
#include "editor/look/ReduceMotion.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/voice/HeardLine.h"
#include "processor/voice/Resonance.h"
#include "processor/voice/ScopeFeed.h"
#include "quento/QuentoArt.h"
#include "sound/synth/SoundStep.h"

namespace murmel
{
namespace
{
// The capacity of scopeBlock. At 48 kHz a 33 ms tick brings about 1584 samples, which fit; a 66 ms
// tick brings about 3168, which don't.
constexpr int scopeSamplesPerTick = 2048;

void setButtonColour (juce::TextButton& button, juce::Colour colour)
{
    button.setColour (juce::TextButton::buttonColourId, colour);
}
} // namespace

VoiceTab::VoiceTab (Processor& p)
    : processor (p),
      compass (p),
      vowelPad (p),
      strip (p),
      snapKnob (p.apvts, ids::snap, "Snap", col::yellow),
      stickKnob (p.apvts, ids::stick, "Stickiness", col::pink),
      glideKnob (p.apvts, ids::glide, "Glide", col::mint),
      gateKnob (p.apvts, ids::gate, "Gate", col::peri),
      sensKnob (p.apvts, ids::sens, "Velocity", col::pink),
      ghostKnob (p.apvts, ids::ghost, "Ghost Filter", col::yellow),
      bendPills (p.apvts, ids::bend, { "Glide", "Snap", "Notes" }, col::pink),
      modePills (p.apvts, ids::mode, { "Melody", "Beatbox" }, col::mint),
      responsePills (p.apvts, ids::response, { "Steady", "Snappy" }, col::peri),
      rootCombo (p.apvts, ids::root, "Key"),
      scaleCombo (p.apvts, ids::scale, "Scale"),
      octaveCombo (p.apvts, ids::octave, "Octave"),
      chordCombo (p.apvts, ids::chord, "Chord"),
      voicingCombo (p.apvts, ids::voicing, "Voicing"),
      rangeCombo (p.apvts, ids::range, "Bend range"),
      sourceCombo (p.apvts, ids::source, "Sound source"),
      micCombo (p.apvts, ids::mic, "Mic setup"),
      inputCombo (p.apvts, ids::input, "Input"),
      takeQuantCombo (p.apvts, ids::takeQuant, "Quantize saved takes"),
      soundCombo (p.apvts),
      chordOnToggle (p.apvts, ids::chordOn, "CHORDS", col::peri),
      resOnToggle (p.apvts, ids::resOn, "3-6-9", col::yellow),
      vowelOnToggle (p.apvts, ids::vowelOn, "VOWEL CCs", col::mint),
      portToggle (p.apvts, ids::port, "MIDI PORT", col::peri),
      synthVolFader (p.apvts, ids::synthVol, "Sound level", col::pink, false),
      voiceFader (p.apvts, ids::voice, "Voice through", col::peri, false),
      a4Fader (p.apvts, ids::a4, "A4 tuning", col::yellow, false),
      hpFader (p.apvts, ids::hp, "Low cut", col::mint, false),
      scopeBlock ((size_t) scopeSamplesPerTick)
{
    setName (tabSpecs()[0].name);

    // The four candy colours repeat, so knob 4 has the colour of knob 0.
    for (int i = 0; i < (int) resonanceNames().size(); ++i)
        resonanceKnobs.add (new Knob (p.apvts, ids::res (i), resonanceNames()[(size_t) i], candies[(size_t) (i % 4)]));

    compass.setTitle ("Pitch compass");
    compass.setDescription ("Shows the note you're singing, how far you bend it, and the snap zone.");
    vowelPad.setTitle ("Wavelength Pad");
    vowelPad.setDescription ("Your vowel shape as a point: front to back across, open to closed down. "
                             "A E I O U are your calibrated vowels.");
    scope.setTitle ("Microphone waveform");
    strip.setTitle ("Notes playing");
    prevSoundButton.setTitle ("Previous sound");
    prevSoundButton.setTooltip ("Previous built-in sound");
    nextSoundButton.setTitle ("Next sound");
    nextSoundButton.setTooltip ("Next built-in sound");
    tasteTestButton.setTooltip ("Calibrate Murmel to your mic and your voice: room tone, five vowels, three beatbox sounds.");
    recButton.setTooltip ("Record a take of the MIDI Murmel makes, then SAVE it cleaned.");
    saveButton.setTooltip ("Clean the take (ghost notes out, latency corrected) and save a .mid file.");
    sprinkleButton.setTitle ("SPRINKLE: listen to your singing and set key, tuning, velocity and feel");
    sprinkleButton.setTooltip ("Press, then sing a phrase or two: CADENZO finds your key, tunes A4 to your voice, "
                               "and SPRINKLE sets velocity, gate and snap.");
    takeQuantCombo.setTooltip ("Quantize saved MIDI takes to the DAW tempo grid");
    portToggle.setTooltip ("Send MIDI to a virtual port named \"Murmel MIDI\" that any DAW can record from.");

    setButtonColour (tasteTestButton, col::yellow);
    setButtonColour (prevSoundButton, col::peri);
    setButtonColour (nextSoundButton, col::peri);
    setButtonColour (recButton, col::hot);
    // The button flips its state before onClick runs, so recClicked() reads the new state: on
    // means a take should start.
    recButton.setClickingTogglesState (true);
    setButtonColour (saveButton, col::mint);

    prevSoundButton.onClick = [this] { stepSound (processor.apvts.getParameter (ids::synth), -1); };
    nextSoundButton.onClick = [this] { stepSound (processor.apvts.getParameter (ids::synth), +1); };
    recButton.onClick = [this] { recClicked(); };
    saveButton.onClick = [this] { saveClicked(); };
    sprinkleButton.onClick = [this] { sprinkleClicked(); };

    // In this order, so that later children lie on top where they overlap.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &compass, &vowelPad, &scope, &strip,
             &snapKnob, &stickKnob, &glideKnob, &gateKnob, &sensKnob, &ghostKnob,
             &bendPills, &modePills, &responsePills,
             &rootCombo, &scaleCombo, &octaveCombo, &chordCombo, &voicingCombo, &rangeCombo,
             &soundCombo, &sourceCombo, &micCombo, &inputCombo,
             &chordOnToggle, &resOnToggle, &vowelOnToggle, &portToggle,
             &synthVolFader, &voiceFader, &a4Fader, &hpFader,
             &tasteTestButton, &recButton, &saveButton, &dragChip, &sprinkleButton, &takeQuantCombo,
             &prevSoundButton, &nextSoundButton })
        addAndMakeVisible (child);
    for (auto* knob : resonanceKnobs)
        addAndMakeVisible (knob);

    // Start at the writer's present position, or the first tick would show samples from before the
    // page existed.
    scopeRead = processor.inputRingWrite.load (std::memory_order_acquire);
    // Fills the status line before the first paint instead of leaving it empty until the first
    // tick.
    refreshStatus();
    startTimer (readReduceMotion() ? 66 : 33);
}

VoiceTab::~VoiceTab()
{
    // No tick may reach the displays while they are being destroyed.
    stopTimer();
}

void VoiceTab::visibilityChanged()
{
    if (! isVisible())
    {
        // A take or a listening pass needs the ticks to go on. timerCallback() stops the timer
        // itself once that work is over.
        if (! busy())
            stopTimer();
        return;
    }

    // What the scope and the trail held when the page was put away is long past.
    if (! isTimerRunning())
    {
        // Only after a standstill: a timer that kept running behind another tab has kept scopeRead
        // and the trail up to date.
        scopeRead = processor.inputRingWrite.load (std::memory_order_acquire);
        scope.clear();
        vowelPad.trail.clear();
    }
    startTimer (reduceMotion() ? 66 : 33);
}

// Decides whether the timer may rest while the page is hidden. New work that has to go on behind
// another tab must be added here.
bool VoiceTab::busy() const
{
    return processor.takeRecording.load() || sprinkleButton.listening;
}

// Cuts the next item off the left of band, records its caption and returns the space below the
// caption for the control. With band (30, 340, 940, 50) and width 220, the caption goes to (34,
// 340, 220, 16), the control gets (30, 357, 220, 32), and band goes on at x 260 with 710 left. In
// a band that has run out the control gets width 0, not a negative one.
juce::Rectangle<int> VoiceTab::place (juce::Rectangle<int>& band, int width, const juce::String& label)
{
    const auto w = juce::jmin (width, band.getWidth());
    const auto item = band.removeFromLeft (w);
    band.removeFromLeft (juce::jmin (band.getWidth(), 10));

    const auto labelHeight = juce::jmin (item.getHeight(), 16);
    labels.emplace_back (label, juce::Rectangle<int> (item.getX() + 4, item.getY(), w, labelHeight));
    return { item.getX(), item.getY() + labelHeight + 1, juce::jmax (w, 0),
             juce::jmax (item.getHeight() - labelHeight - 2, 0) };
}

void VoiceTab::resized()
{
    // place() appends to labels, so without this each resize would add every caption again.
    labels.clear();

    // The layout uses fixed coordinates and doesn't read the page's size. The card rectangles are
    // only painted; the controls are placed by their own numbers, so moving a card means moving
    // its controls too.
    compassCard = { 14, 6, 316, 318 };
    padCard = { 340, 6, 320, 318 };
    feelCard = { 670, 6, 316, 318 };
    controlsCard = { 14, 332, 972, 226 };

    compass.setBounds (28, 42, 288, 268);
    vowelPad.setBounds (354, 40, 292, 176);
    scope.setBounds (354, 224, 292, 88);

    Knob* feel[] = { &snapKnob, &stickKnob, &glideKnob, &gateKnob, &sensKnob, &ghostKnob };
    // Two rows of three: knob 4 gets column 1 of the lower row, at x 784 and y 180.
    for (int i = 0; i < 6; ++i)
        feel[i]->setBounds (684 + 100 * (i % 3), i < 3 ? 42 : 180, 96, 132);

    strip.setBounds (14, 614, 972, 30);

    layOutRows();

    micCombo.setBounds (14, 571, 164, 34);
    inputCombo.setBounds (184, 571, 84, 34);
    hpFader.setBounds (274, 566, 110, 44);
    tasteTestButton.setBounds (390, 566, 124, 44);
    recButton.setBounds (514, 566, 80, 44);
    saveButton.setBounds (594, 566, 108, 44);
    takeQuantCombo.setBounds (704, 571, 72, 34);
    dragChip.setBounds (778, 566, 98, 44);
    portToggle.setBounds (876, 566, 106, 44);
    // Under the third row inside the controls card, where it can be read.
    statusArea = { 30, 531, 940, 18 };

    // Comes last, because paintStatic() draws from the rectangles and captions set above.
    invalidateStatic();
}

// Fills three bands inside the controls card from left to right. The order of the place() calls is
// the order on screen, and changing one width shifts everything after it in that row.
void VoiceTab::layOutRows()
{
    juce::Rectangle<int> row1 (30, 340, 940, 50);
    bendPills.setBounds (place (row1, 220, "BEND"));
    modePills.setBounds (place (row1, 170, "MODE"));
    rootCombo.setBounds (place (row1, 70, "KEY"));
    scaleCombo.setBounds (place (row1, 170, "SCALE"));
    octaveCombo.setBounds (place (row1, 70, "OCTAVE"));
    // The five items before this use 750 of the 940, so the heard line and the button share the
    // last 190, from x 780.
    heardArea = row1.withHeight (16).withTrimmedLeft (4);
    const auto rest = row1.withTrimmedTop (16);
    // Reaches 4 up into the heard line's band, which makes the button 38 high.
    sprinkleButton.setBounds (rest.getX(), rest.getY() - 4, 170, rest.getHeight() + 4);

    juce::Rectangle<int> row2 (30, 410, 940, 50);
    chordOnToggle.setBounds (place (row2, 100, "CHORDS"));
    chordCombo.setBounds (place (row2, 150, "SHAPE"));
    voicingCombo.setBounds (place (row2, 130, "VOICING"));
    resOnToggle.setBounds (place (row2, 80, "RESONANCE"));
    for (auto* knob : resonanceKnobs)
    {
        const auto w = juce::jmin (row2.getWidth(), 58);
        // The knobs carry no caption from place(). They start 22 above the row and are 78 high,
        // from y 388 to 466.
        knob->setBounds (row2.getX(), row2.getY() - 22, w, 78);
        row2.removeFromLeft (w);
    }
    row2.removeFromLeft (juce::jmin (row2.getWidth(), 8));
    vowelOnToggle.setBounds (place (row2, 110, "PAD -> CC"));

    juce::Rectangle<int> row3 (30, 480, 940, 50);
    sourceCombo.setBounds (place (row3, 130, "SOURCE"));
    // One captioned space of 184 is shared out from the right: next button 26, gap 2, previous
    // button 26, and 126 left for the combo after its margin of 4.
    auto sound = place (row3, 184, "SOUND");
    nextSoundButton.setBounds (sound.removeFromRight (26).withSizeKeepingCentre (26, 24));
    sound.removeFromRight (2);
    prevSoundButton.setBounds (sound.removeFromRight (26).withSizeKeepingCentre (26, 24));
    soundCombo.setBounds (sound.withTrimmedRight (4));
    // The faders pass an empty caption, but place() still keeps its height free, so they line up
    // with their neighbours.
    synthVolFader.setBounds (place (row3, 130, {}));
    voiceFader.setBounds (place (row3, 110, {}));
    a4Fader.setBounds (place (row3, 120, {}));
    rangeCombo.setBounds (place (row3, 64, "BEND +-"));
    // Widths and gaps of this row add up to 928 of 940. Another control here would be squeezed
    // into the last 12.
    responsePills.setBounds (place (row3, 120, "RESPONSE"));
}

void VoiceTab::paintStatic (juce::Graphics& g)
{
    cardBox (g, compassCard.toFloat(), "PITCH COMPASS", col::pink);
    cardBox (g, padCard.toFloat(), "WAVELENGTH PAD", col::mint);
    cardBox (g, feelCard.toFloat(), "FEEL", col::yellow);
    cardBox (g, controlsCard.toFloat(), {}, col::peri);

    g.setColour (col::muted);
    g.setFont (quento::art::rounded (12.0f));
    for (auto& [text, area] : labels)
        g.drawText (text, area, juce::Justification::bottomLeft, true);
}

void VoiceTab::paintLive (juce::Graphics& g)
{
    // Kept only from a paint of the whole line: a paint of a part of it draws the
    // line the rest still shows, so the next refresh finds a change and draws it all.
    if (paintCovers (g, heardArea))
        shownHeard = currentHeard();
    g.setColour (col::text);
    g.setFont (quento::art::gothic (13.0f));
    g.drawText (shownHeard, heardArea, juce::Justification::centredLeft, true);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.0f));
    g.drawFittedText (statusText, statusArea, juce::Justification::centredLeft, 2);
}

// Has to contain whatever paintLive() draws; a new live text needs its area added here.
juce::RectangleList<int> VoiceTab::liveArea() const
{
    juce::RectangleList<int> area (heardArea);
    area.add (statusArea);
    return area;
}

void VoiceTab::timerCallback()
{
    // Behind another tab the page keeps following only while it has work to finish.
    if (! isVisible() && ! busy())
    {
        // Reached when a take or pass has ended behind another tab; visibilityChanged() starts the
        // timer again.
        stopTimer();
        return;
    }

    // Each display repaints only when what it shows has changed.
    compass.refresh();
    auto& e = processor.noteEngine;
    // The trail takes the engine's newest point first, so that the refresh after it can show it.
    vowelPad.trail.follow (e.voiced.load(), e.padX.load(), e.padY.load());
    vowelPad.refresh();
    strip.refresh();
    feedScope();

    if (processor.takeRecording.load())
        processor.drainRecording (take);

    // After the drain, so that the event count in the status text includes what this tick brought.
    refreshStatus();

    // The key heard changes slowly, and the take's file changes only by hand (deleted
    // or moved in a file manager): a look every tenth tick is soon enough for both.
    if (++tickCount % 10 == 0)
    {
        refreshHeard();
        dragChip.refresh();
    }

    if (sprinkleButton.listening)
        sprinkleStep();
}

// Copies what the input ring gained since the last tick into scopeBlock and hands it to the scope.
// span.count must not exceed scopeSamplesPerTick, the size of that block.
void VoiceTab::feedScope()
{
    // The acquire load comes before the samples are read, which is why relaxed loads are enough
    // for them.
    const auto write = processor.inputRingWrite.load (std::memory_order_acquire);
    const auto span = scopeSpan (write, scopeRead, Processor::inputRingSize, scopeSamplesPerTick);
    // The mask wraps the index and needs a ring size that is a power of two: in a ring of 8, start
    // 6 and i 3 give 9 & 7 = 1.
    for (int32_t i = 0; i < span.count; ++i)
        scopeBlock[(size_t) i] = processor.inputRing[(size_t) ((span.start + i) & (Processor::inputRingSize - 1))]
                                     .load (std::memory_order_relaxed);

    scope.push (scopeBlock.data(), span.count);
    // Moves to the writer's position even when fewer samples were copied: the rest is dropped, so
    // the scope can't fall behind.
    scopeRead = write;
}

juce::String VoiceTab::currentHeard() const
{
    const auto& e = processor.noteEngine;
    return heardLine (e.heardKey.load(), e.heardMinor.load(), e.heardConfidence.load());
}

// Leaves shownHeard alone, since paintLive() sets it once the whole line is drawn. A repaint that
// never came is therefore asked for again at the next look.
void VoiceTab::refreshHeard()
{
    if (currentHeard() != shownHeard)
        repaint (heardArea);
}

// Runs on each tick as well as after actions, because the text also depends on the clock: that is
// how a posted message gives way without anyone clearing it. Unlike the heard line, the new text
// is stored here, before it is painted.
void VoiceTab::refreshStatus()
{
    const auto text = statusLine.text (processor.portStatus, processor.takeRecording.load(), (int) take.size(), clock());
    if (text == statusText)
        return;
    statusText = text;
    repaint (statusArea);
}

void VoiceTab::postStatus (const juce::String& text)
{
    statusLine.post (text, clock());
    // Shows the message now instead of at the next tick, which may not come while the page is
    // hidden.
    refreshStatus();
    repaint();
}

void VoiceTab::holdStatus (const juce::String& text)
{
    // No clock value goes with a held message, unlike a posted one.
    statusLine.hold (text);
    refreshStatus();
    repaint();
}

} // namespace murmel
