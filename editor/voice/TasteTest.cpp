/*
 * Walks the singer through a list of timed captures and gathers the results in a mic profile.
 * start() hands the step's kind to the audio engine through calibStep, the timer fills the ring by
 * elapsed time, and finishCapture() reads the engine's results and lets takeCapture() judge them.
 * An accepted or skipped capture moves on through advance(); after the last one the start button
 * becomes SAVE and writes the profile. Whichever way a capture ends, calibStep has to go back to
 * -1.
 */
#include "editor/voice/TasteTest.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/state/MicProfileWriter.h"
#include "quento/QuentoArt.h"

namespace murmel
{

namespace
{
constexpr int cardWidth = 560;
constexpr int cardHeight = 400;
constexpr int tickMs = 50;
constexpr int allDone = numTasteSteps;

// Converts the parameter's normalised 0..1 value to its own units. An id the processor doesn't
// know gives 0.
float plainValue (Processor& processor, const char* id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}
} // namespace

TasteTest::TasteTest (Processor& p) : processor (p)
{
    startButton.setColour (juce::TextButton::buttonColourId, col::yellow);
    skipButton.setColour (juce::TextButton::buttonColourId, col::peri);
    closeButton.setColour (juce::TextButton::buttonColourId, col::card2.brighter (0.4f));
    for (auto* button : { &startButton, &skipButton, &closeButton })
        addAndMakeVisible (button);
    // One button does both jobs: below allDone it starts the capture shown, at allDone it saves.
    // start() relies on this test, since it indexes steps() with step unchecked.
    startButton.onClick = [this] { step < allDone ? start() : save(); };
    skipButton.onClick = [this] { skip(); };
    closeButton.onClick = [this] { close(); };

    setWantsKeyboardFocus (true);
    setTitle ("Taste Test calibration");

    // Slot 0 is the generic profile: calibrating it means making the user's own.
    const auto chosen = (int32_t) plainValue (processor, ids::mic);
    // A chosen 0 becomes slot 3; another slot is kept, so 2 stays 2.
    slot = chosen != 0 ? chosen : 3;
    // The captures work on top of the loaded profile. skip() doesn't touch it, so a skipped step
    // leaves what was loaded.
    profile = loadMicProfile (slot);
}

TasteTest::~TasteTest()
{
    // No capture outlives the wizard.
    processor.noteEngine.calibStep.store (-1);
}

void TasteTest::start()
{
    // A second press during a capture must not set the clock back.
    if (listening)
        return;

    listening = true;
    startMs = juce::Time::getMillisecondCounterHiRes();
    processor.noteEngine.calibStep.store (steps()[(size_t) step].kind);
    statusText = "Listening...";
    startTimer (tickMs);
}

void TasteTest::timerCallback()
{
    // Guards direct calls as well: without a running capture, startMs means nothing.
    if (! listening)
        return;

    const auto& current = steps()[(size_t) step];
    // Measured from the clock, not by counting ticks, so late ticks don't stretch a capture: 500
    // ms into a 2 second step gives 0.25. The limit of 1.0 is also what ends the capture below.
    progress = (float) juce::jmin ((juce::Time::getMillisecondCounterHiRes() - startMs) / (current.seconds * 1000.0), 1.0);
    repaint();
    if (progress < 1.0f)
        return;

    finishCapture();
    repaint();
}

// Ends the capture before judging it: the results are loaded first, then calibStep returns to -1.
void TasteTest::finishCapture()
{
    listening = false;
    stopTimer();
    auto& engine = processor.noteEngine;
    const auto count = engine.calibCount.load();
    const auto meanA = engine.calibMeanA.load();
    const auto meanB = engine.calibMeanB.load();
    engine.calibStep.store (-1);

    const auto& current = steps()[(size_t) step];
    const auto outcome = takeCapture (current, count, meanA, meanB, profile);
    statusText = outcome.text;
    // After a refusal step stays where it was, so START repeats the same capture, and the status
    // text tells the outcome. The ring stays full until the next capture's first tick.
    if (! outcome.accepted)
        return;

    // The new gate is set at once instead of waiting for save(), so the captures that follow run
    // with it.
    if (current.kind == 0)
        setParameter (ids::gate, profile.gate);
    advance();
}

// Works during a capture and between captures. A capture cut short here never reaches
// takeCapture(), so its results are dropped.
void TasteTest::skip()
{
    processor.noteEngine.calibStep.store (-1);
    listening = false;
    stopTimer();
    advance();
    repaint();
}

void TasteTest::advance()
{
    // Step 8 goes to 9, and 9 stays 9. Reaching 9 turns the start button into SAVE and switches
    // SKIP off.
    step = juce::jmin (step + 1, (int32_t) allDone);
    progress = 0.0f;
    startButton.setButtonText (step == allDone ? "SAVE" : "START");
    skipButton.setEnabled (step < allDone);
}

void TasteTest::save()
{
    // Low cut and input aren't measured by a capture here: the profile takes the settings in force
    // when SAVE is pressed.
    profile.hp = plainValue (processor, ids::hp);
    profile.input = (int32_t) plainValue (processor, ids::input);
    profile.calibrated = true;
    profile.when = micProfileWhen (juce::Time::getCurrentTime());

    // A failed save changes nothing: the wizard stays, so SAVE can be pressed again.
    const auto saved = saveMicProfile (slot, profile);
    if (saved.failed())
    {
        statusText = saved.getErrorMessage();
        repaint();
        return;
    }

    processor.applyMicProfile (slot);
    setParameter (ids::mic, (float) slot);
    // onClose is the last call here and in close(), and has to stay last in case its handler
    // removes the wizard.
    if (onClose)
        onClose();
}

// Leaves without writing the profile; a running capture is ended first.
void TasteTest::close()
{
    processor.noteEngine.calibStep.store (-1);
    listening = false;
    stopTimer();
    if (onClose)
        onClose();
}

// The reverse of plainValue(): takes a value in the parameter's own units, normalises it and tells
// the host. An unknown id is ignored.
void TasteTest::setParameter (const char* id, float value)
{
    if (auto* parameter = processor.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::String TasteTest::slotLine() const
{
    // Step 0 reads "step 1 of 9". When all is done, step + 1 would be 10, so it is held at 9.
    return "Saving to: " + micProfileNames()[slot] + "   (step " + juce::String (juce::jmin (step + 1, allDone)) + " of "
         + juce::String (allDone) + ")";
}

void TasteTest::resized()
{
    const int x = (getWidth() - cardWidth) / 2;
    const int y = (getHeight() - cardHeight) / 2;
    startButton.setBounds (x + 24, y + 330, 200, 46);
    skipButton.setBounds (x + 234, y + 330, 120, 46);
    closeButton.setBounds (x + 416, y + 330, 120, 46);
}

void TasteTest::paint (juce::Graphics& g)
{
    // The editor's sparks show through the darkened backdrop, so every animation tick
    // paints the overlay again around the sparks beside the card: the backdrop and the
    // card change only with the size, so they are drawn once into a layer, which also
    // tells the editor where the card hides the sparks.
    if (! staticLayer.isValid() || staticLayer.getWidth() != getWidth() || staticLayer.getHeight() != getHeight())
    {
        staticLayer = juce::Image (juce::Image::ARGB, juce::jmax (getWidth(), 1), juce::jmax (getHeight(), 1), true);
        {
            // This Graphics must go out of scope before OpaqueCover looks at the image, so that
            // its drawing is finished by then.
            juce::Graphics layer (staticLayer);
            paintCard (layer);
        }
        staticCover = OpaqueCover (staticLayer);
    }
    g.drawImageAt (staticLayer, 0, 0);
    paintContent (g);
}

// Takes and returns areas in the parent's coordinates, while staticCover works in the overlay's
// own; hence the shift there and back. A layer that doesn't match the present size hides nothing.
juce::RectangleList<int> TasteTest::hiddenPart (juce::Rectangle<int> area) const
{
    juce::RectangleList<int> hidden;
    if (! isVisible() || ! staticLayer.isValid() || staticLayer.getWidth() != getWidth()
        || staticLayer.getHeight() != getHeight())
        return hidden;
    hidden = staticCover.coveredPart (area - getPosition());
    hidden.offsetAll (getPosition());
    return hidden;
}

juce::RectangleList<int> TasteTest::liveArea() const
{
    // From the slot line to the status text, and the ring at the right (with its
    // stroke's half-width and the rounded ends).
    const int x = (getWidth() - cardWidth) / 2, y = (getHeight() - cardHeight) / 2;
    // Spans 28..534 across and 68..300 down. The texts run from 30 to 530, and the ring's lower
    // edge is at 250 + 40 + 5 = 295.
    return juce::RectangleList<int> (juce::Rectangle<int> (x + 28, y + 68, 506, 232));
}

// Goes into the cached layer, so only what depends on the size belongs here. Anything that follows
// the step would freeze until the next resize.
void TasteTest::paintCard (juce::Graphics& g)
{
    const float x0 = (float) (getWidth() - cardWidth) * 0.5f;
    const float y0 = (float) (getHeight() - cardHeight) * 0.5f;

    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    cardBox (g, { x0, y0, (float) cardWidth, (float) cardHeight }, {}, col::yellow);
    candyTitle (g, "TASTE TEST", { x0 + 30.0f, y0 + 24.0f, 500.0f, 44.0f }, 34.0f);

    juce::Path ring;
    ring.addEllipse (x0 + 470.0f - 40.0f, y0 + 250.0f - 40.0f, 80.0f, 80.0f);
    g.setColour (col::card2);
    g.strokePath (ring, juce::PathStrokeType (10.0f));
}

void TasteTest::paintContent (juce::Graphics& g)
{
    const float x0 = (float) (getWidth() - cardWidth) * 0.5f;
    const float y0 = (float) (getHeight() - cardHeight) * 0.5f;
    const bool done = step >= allDone;
    // At step 9 there is no entry left to index, so the last one stands in; its texts aren't shown
    // then.
    const auto& current = steps()[(size_t) juce::jmin (step, (int32_t) allDone - 1)];

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (13.0f));
    g.drawText (slotLine(), juce::Rectangle<float> (x0 + 30.0f, y0 + 70.0f, 500.0f, 20.0f), juce::Justification::centredLeft, true);

    g.setColour (col::text);
    g.setFont (quento::art::rounded (26.0f));
    g.drawText (done ? juce::String ("All done!") : juce::String (current.title),
                juce::Rectangle<float> (x0 + 30.0f, y0 + 110.0f, 500.0f, 34.0f), juce::Justification::centredLeft, true);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (16.0f));
    g.drawFittedText (done ? juce::String ("Your mic, room and voice are saved in this mic profile. Press SAVE to use it.")
                           : juce::String (current.instruction),
                      juce::Rectangle<float> (x0 + 30.0f, y0 + 150.0f, 500.0f, 60.0f).toNearestInt(),
                      juce::Justification::topLeft, 3);

    // The fill of the ring, from 12 o'clock clockwise.
    if (progress > 0.0f)
    {
        juce::Path arc;
        // Same centre and radius as the ring in paintCard(), so the fill covers it exactly. A
        // progress of 0.25 reaches 3 o'clock.
        arc.addCentredArc (x0 + 470.0f, y0 + 250.0f, 40.0f, 40.0f, 0.0f, 0.0f,
                           progress * juce::MathConstants<float>::twoPi, true);
        g.setColour (col::pink);
        g.strokePath (arc, juce::PathStrokeType (10.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (col::text);
    g.setFont (quento::art::gothic (14.0f));
    g.drawFittedText (statusText, (int) x0 + 30, (int) y0 + 220, 360, 60, juce::Justification::topLeft, 3);
}

} // namespace murmel
