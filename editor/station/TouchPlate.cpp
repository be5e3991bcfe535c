/*
 * Holds one plate in a pressed or released state and, while it is pressed, keeps writing effect
 * values into the processor's station. Mouse and keys both go through press() and release().
 * update() runs at the press, on each 33 ms tick and on each drag, turning the time held and the
 * height of the touch into values and a read-out. The disc is painted apart from the touch dot and
 * number, so a change of pressed has to invalidate the static layer.
 */
#include "editor/station/TouchPlate.h"

#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "quento/QuentoArt.h"
#include "sound/station/PlateValues.h"

namespace murmel
{

TouchPlate::TouchPlate (Processor& p, int plateIndex) : processor (p), index (plateIndex)
{
    setTitle ("Gold touch plate " + juce::String (index) + ": hold to play the sound through it");
    setWantsKeyboardFocus (true);
}

TouchPlate::~TouchPlate()
{
    stopTimer();
}

// The flag is set before the static layer is invalidated, because paintStatic() picks the glow by
// it. Calling update() here starts the effect at a hold of about 0 instead of waiting for the
// first tick.
void TouchPlate::press (juce::Point<float> at)
{
    pressed = true;
    pressStartMs = juce::Time::getMillisecondCounterHiRes();
    touch = at;
    invalidateStatic(); // the glow brightens
    update();
    startTimer (33);
}

// A second call does nothing, so a mouse release after a key or a focus loss has already ended the
// press is harmless. The timer must stop as well, since one more update() would set plateActive
// back to 1. The other four station values keep what the last update() wrote.
void TouchPlate::release()
{
    if (! pressed)
        return;
    pressed = false;
    stopTimer();
    processor.station.plateActive.exchange (0.0f);
    plateText = {};
    invalidateStatic();
    if (onChange)
        onChange();
    repaint();
}

void TouchPlate::update()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // Rises evenly from 0 to 1 over 1.5 s and then stays there: 750 ms gives 0.5, 3 s gives 1.
    const auto hold = std::min ((now - pressStartMs) / 1500.0, 1.0);
    // A plate not yet laid out has no height, and this keeps the division below from being one by
    // zero.
    const auto height = getHeight() < 2 ? 1.0f : (float) getHeight();
    // 0 is the top edge and 1 the bottom. A drag can leave the plate, so at a height of 200 a
    // touch at 250 counts as 1.
    const auto y = juce::jlimit (0.0f, 1.0f, touch.y / height);
    // A fresh offset between -0.02 and 0.02 at each update, even while the touch stays still.
    const auto jitter = (rng.nextFloat() - 0.5f) * 0.04f;
    const auto v = plateValues (index, hold, y, jitter);

    // plateActive last, so that an effect switching on finds the new values.
    auto& station = processor.station;
    station.plateStatic.exchange (v.staticAmount);
    station.plateFilterHz.exchange (v.filterHz);
    station.platePulseRate.exchange (v.pulseRate);
    station.plateFeedback.exchange (v.feedback);
    station.plateActive.exchange (1.0f);

    // The namespace is needed: inside the class, the member plateText hides the function of that
    // name.
    plateText = murmel::plateText (v);
    if (onChange)
        onChange();
    repaint();
}

void TouchPlate::timerCallback()
{
    update();
}

void TouchPlate::mouseDown (const juce::MouseEvent& e)
{
    press (e.position);
}

void TouchPlate::mouseDrag (const juce::MouseEvent& e)
{
    // A key can end the press while the mouse button is still down; later drags must not switch
    // the effect on again.
    if (! pressed)
        return;
    touch = e.position;
    update();
}

void TouchPlate::mouseUp (const juce::MouseEvent&)
{
    release();
}

bool TouchPlate::keyPressed (const juce::KeyPress& key)
{
    const bool toggleKey = key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey;
    const auto mods = key.getModifiers();
    if (! toggleKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    // A key toggles the plate instead of holding it. The press lands in the middle, which update()
    // reads as a height of 0.5.
    if (pressed)
        release();
    else
        press ({ (float) getWidth() / 2.0f, (float) getHeight() / 2.0f });
    return true;
}

void TouchPlate::focusLost (FocusChangeType)
{
    // A press of the keys ends with the focus; one of the mouse ends at its release,
    // which lets go of the plate whatever the focus did.
    if (! mouseHold.putsOffFocusLoss (*this))
        release();
}

TouchPlate::Geometry TouchPlate::geometry() const
{
    // Leaves 10 pixels on each side. A plate of 220 by 180 gives 200 by 160, so d is 160, x0 30,
    // y0 10, and the face is 137.6 wide, starting at 41.2, 21.2.
    const auto w = (float) std::max (getWidth() - 20, 0), h = (float) std::max (getHeight() - 20, 0);
    Geometry s {};
    s.d = std::min (w, h);
    s.x0 = (w - s.d) / 2.0f + 10.0f;
    s.y0 = (h - s.d) / 2.0f + 10.0f;
    s.x1 = s.x0 + 0.07f * s.d;
    s.y1 = s.y0 + 0.07f * s.d;
    s.face = std::max (0.86f * s.d, 0.0f);
    return s;
}

void TouchPlate::paintStatic (juce::Graphics& g)
{
    const auto s = geometry();
    const auto centre = juce::Point<float> (s.x0 + s.d / 2.0f, s.y0 + s.d / 2.0f);

    const auto glow = col::yellow.withAlpha ((juce::uint8) (pressed ? 0x99 : 0x3D));
    g.setGradientFill (juce::ColourGradient (glow, centre, col::yellow.withAlpha ((juce::uint8) 0),
                                             centre.translated (0.62f * s.d, 0.0f), true));
    g.fillEllipse (s.x0 - 0.1f * s.d, s.y0 - 0.1f * s.d, 1.2f * s.d, 1.2f * s.d);

    g.setColour (col::ink);
    g.fillEllipse (s.x0, s.y0, s.d, s.d);

    juce::ColourGradient gold (juce::Colour (0xFFFFF3C0), s.x1 + 0.3f * s.face, s.y1 + 0.22f * s.face,
                               juce::Colour (0xFFA8781F), s.x1 + s.face, s.y1 + s.face, true);
    gold.addColour (0.5, juce::Colour (0xFFF2C14E));
    g.setGradientFill (gold);
    g.fillEllipse (s.x1, s.y1, s.face, s.face);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x70));
    const auto rim = std::max (s.face - 8.0f, 0.0f);
    g.drawEllipse (s.x1 + 4.0f, s.y1 + 4.0f, rim, rim, 2.0f);
}

void TouchPlate::paintLive (juce::Graphics& g)
{
    // The dot follows the raw touch, unlike the height in update(), so a drag past the edge takes
    // it out of view.
    const auto s = geometry();
    if (pressed)
    {
        const auto r = 0.12f * s.d;
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x60));
        g.fillEllipse (touch.x - r, touch.y - r, 2.0f * r, 2.0f * r);
    }

    const auto square = juce::Rectangle<int> (juce::roundToInt (s.x1), juce::roundToInt (s.y1),
                                              juce::roundToInt (s.face), juce::roundToInt (s.face));
    g.setFont (quento::art::rounded (0.44f * s.d));
    // The dark copy, 2 pixels right and 3 down, has to come first to lie under the light number as
    // its shadow.
    g.setColour (juce::Colour (0x70603000));
    g.drawText (juce::String (index), square.translated (2, 3), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xFFFFF8DC));
    g.drawText (juce::String (index), square, juce::Justification::centred, false);
}

} // namespace murmel
