/*
 * Draws JUCE's standard widgets in the candy style: the constructor sets default colours, and the
 * overrides paint buttons, combo boxes, popup menus and sliders. A control hands over its accent
 * by setting a JUCE colour ID on itself, which the overrides read back with findColour(). A rotary
 * slider is built up in layers, from body and drips through hollow and dots to one frame of an
 * image strip, chosen by the accent's nearest candy colour. look() gives out a single shared
 * instance.
 */
#include "editor/look/CandyLook.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "assets/MurmelAsset.h"
#include "quento/EmbeddedFonts.h"
#include "quento/QuentoArt.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>

namespace murmel
{

namespace
{
using quento::art::gothic;
using quento::art::rounded;

// Colour::withAlpha() takes either a byte or a float from 0 to 1. The cast picks the byte form,
// where 0x80 is about half opaque.
juce::Colour withAlpha (juce::Colour c, int alpha) { return c.withAlpha (static_cast<juce::uint8> (alpha)); }

// A button 30 pixels high gets size 12.6; from 36 pixels up the size stays at 15.
juce::Font buttonFont (int buttonHeight)
{
    return rounded (juce::jmin (0.42f * static_cast<float> (buttonHeight), 15.0f));
}

// Angle 0 points straight up and grows clockwise, as JUCE's rotary and arc angles do. Since y
// grows downwards, a quarter turn gives the point directly to the right of the centre.
juce::Point<float> polar (juce::Point<float> centre, float angle, float distance)
{
    return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
                const juce::PathStrokeType& stroke)
{
    juce::Path arc;
    // The last argument starts a new sub-path; without it a line would join the arc to the path's
    // origin.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, stroke);
}

void drawKnobBody (juce::Graphics& g, juce::Point<float> c, float R)
{
    // The shadow comes first, 3 pixels lower and 6 wider than the body, so the body leaves only
    // its edge showing.
    g.setColour (black (0x59));
    fillCircle (g, c.translated (0.0f, 3.0f), 2.0f * R + 6.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF1C0F0A), c.x - R, c.y - R,
                                             juce::Colour (0xFF4A2A1A), c.x + R, c.y + R, false));
    fillCircle (g, c, 2.0f * R);

    // The shade runs from the top edge to nothing just below the centre, so the lower part keeps
    // the base gradient. A tiny knob could make the diameter negative, hence the limit.
    g.setGradientFill (juce::ColourGradient (black (0x8C), c.x, c.y - R, black (0), c.x, c.y + 0.2f * R, false));
    fillCircle (g, c, juce::jmax (2.0f * R - 4.0f, 0.0f));

    g.setColour (juce::Colour (0xFF8A5534));
    // The rim is two arcs, from -81 to 81 degrees over the top and from 99 to 261 degrees round
    // the bottom, with an 18 degree gap on each side.
    strokeArc (g, c, R, -1.41372f, 1.41372f, juce::PathStrokeType (3.5f));
    g.setColour (juce::Colour (0xFFB07A52));
    strokeArc (g, c, R, 1.72788f, 4.55531f, juce::PathStrokeType (3.5f));

    g.setColour (white (0x80));
    // The highlight covers about 112 to 171 degrees, the lower right, one pixel further out than
    // the rim's middle line.
    strokeArc (g, c, R + 1.0f, 1.94779f, 2.98451f,
               juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawKnobDrip (juce::Graphics& g, juce::Point<float> topCentre, float height)
{
    // The point passed in is the middle of the drip's top edge, so half the 4.5 pixel width lies
    // on each side.
    const juce::Rectangle<float> drip { topCentre.x - 2.25f, topCentre.y, 4.5f, height };
    g.setColour (juce::Colour (0xFF6B3D24));
    g.fillRoundedRectangle (drip, 2.2f);
    g.setColour (white (0x73));
    g.fillEllipse (drip.getX() + 1.0f, drip.getY() + 2.0f, 1.6f, 2.4f);
}

void drawKnobHollow (juce::Graphics& g, juce::Point<float> c, float R)
{
    const auto centre = c.translated (2.0f, 3.0f);
    // In a radial gradient the distance between the two points is the radius. Here it is R, so the
    // shade fades out exactly at the circle's edge.
    g.setGradientFill (juce::ColourGradient (black (0x8C), centre, black (0), centre.translated (R, 0.0f), true));
    fillCircle (g, centre, 2.0f * R);
}

void drawKnobDots (juce::Graphics& g, juce::Point<float> c, float s, float position,
                   float startAngle, float endAngle, bool enabled, juce::Colour fill)
{
    // Twelve equal steps make thirteen dots, with one on each end of the travel.
    for (int i = 0; i <= 12; ++i)
    {
        const auto t = static_cast<float> (i) / 12.0f;
        // A dot has a radius of 2.5, so a ring 3.5 pixels in from the edge keeps the dots
        // themselves 1 pixel inside the square.
        const auto p = polar (c, startAngle + t * (endAngle - startAngle), s / 2.0f - 3.5f);

        // The small margin absorbs float rounding, so a dot lights when the value stands exactly
        // on it. At 0.5 dots 0 to 6 are lit, and at 0 the first one is. A disabled knob lights
        // none.
        if (enabled && t <= position + 0.001f)
        {
            // The glow reaches zero at 8 pixels, the radius of the circle filled with it, so it
            // has no visible edge.
            g.setGradientFill (juce::ColourGradient (withAlpha (fill, 0xBF), p, withAlpha (fill, 0),
                                                     p.translated (8.0f, 0.0f), true));
            fillCircle (g, p, 16.0f);
            g.setColour (fill.brighter (0.5f));
            fillCircle (g, p, 5.0f);
        }
        else
        {
            g.setColour (juce::Colour (0xFF1B1310));
            fillCircle (g, p, 5.0f);
            g.setColour (juce::Colour (0x80D9A441));
            g.drawEllipse (p.x - 2.5f, p.y - 2.5f, 5.0f, 5.0f, 0.8f);
        }
    }
}

void drawKnobStrip (juce::Graphics& g, juce::Rectangle<float> square, float position, bool enabled,
                    juce::Colour fill)
{
    const auto s = square.getWidth();
    // drawImage() takes whole pixels, so the target is truncated: 0.06 of the square is left free
    // on each side and 0.88 used.
    const auto dx = static_cast<int> (square.getX() + 0.06f * s);
    const auto dy = static_cast<int> (square.getY() + 0.06f * s);
    const auto side = static_cast<int> (0.88f * s);
    const auto strip = chipStrip (fill);

    if (strip.isValid() && strip.getWidth() > 0)
    {
        const auto w = strip.getWidth();
        // Frames are square and stacked downwards, so height over width counts them. A strip 160
        // wide and 1600 high has ten, last is 9, and position 0.5 rounds 4.5 up to frame 5, read
        // from y = 800.
        const auto last = juce::jmax (strip.getHeight() / w, 1) - 1;
        const auto frame = juce::jlimit (0, last, static_cast<int> (std::lround (static_cast<float> (last) * position)));
        // drawImage() uses the context's opacity, which the translucent colours of the earlier
        // layers would otherwise carry into the picture. It is set back to 1 afterwards.
        g.setOpacity (enabled ? 1.0f : 0.45f);
        g.drawImage (strip, dx, dy, side, side, 0, frame * w, w, w);
        g.setOpacity (1.0f);
        return;
    }

    // With no usable strip a plain disc takes its place, 0.8 of the strip's size. It doesn't turn,
    // so the dots alone show the value.
    const auto D = 0.88f * s;
    const juce::Rectangle<float> disc { static_cast<float> (dx) + 0.1f * D, static_cast<float> (dy) + 0.1f * D,
                                        0.8f * D, 0.8f * D };
    g.setColour (fill);
    g.fillEllipse (disc);
    g.setColour (col::ink);
    g.drawEllipse (disc, 2.0f);
}

void drawThumb (juce::Graphics& g, juce::Rectangle<float> thumb, juce::Colour c)
{
    // The corner of 9 is half the thumb's 18 pixel short side as set in drawLinearSlider(), which
    // makes its ends half circles. A change of one calls for the other.
    g.setColour (black (0x59));
    g.fillRoundedRectangle (thumb.translated (0.0f, 3.0f), 9.0f);
    g.setColour (c.brighter (0.25f));
    g.fillRoundedRectangle (thumb, 9.0f);
    g.setColour (col::ink);
    g.drawRoundedRectangle (thumb, 9.0f, 2.0f);
    g.setColour (white (0x99));
    g.fillRoundedRectangle ({ thumb.getX() + 5.0f, thumb.getY() + 4.0f, juce::jmax (thumb.getWidth() - 10.0f, 0.0f),
                              0.3f * thumb.getHeight() }, 3.0f);
}
} // namespace

CandyLook::CandyLook()
{
    // These are defaults: findColour() prefers a colour set on the component itself, which is how
    // single controls get their own accent.
    setColour (juce::ComboBox::backgroundColourId, col::card2);
    setColour (juce::ComboBox::textColourId, col::text);
    setColour (juce::ComboBox::outlineColourId, withAlpha (col::peri, 0x99));
    setColour (juce::ComboBox::arrowColourId, col::yellow);
    setColour (juce::PopupMenu::backgroundColourId, col::card);
    setColour (juce::PopupMenu::textColourId, col::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, col::pink);
    setColour (juce::PopupMenu::highlightedTextColourId, col::ink);
    setColour (juce::TextEditor::backgroundColourId, col::card2);
    setColour (juce::TextEditor::textColourId, col::text);
    setColour (juce::TextEditor::outlineColourId, col::peri);
    setColour (juce::TextEditor::focusedOutlineColourId, col::yellow);
    setColour (juce::Label::textColourId, col::text);
    setColour (juce::Slider::textBoxTextColourId, col::text);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TooltipWindow::backgroundColourId, col::card2);
    setColour (juce::TooltipWindow::textColourId, col::text);
    setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, col::pink);
    setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, withAlpha (col::yellow, 0x80));
}

CandyLook::~CandyLook() = default;

void CandyLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                      bool highlighted, bool down)
{
    // The colour argument is left unused because TextButton passes buttonOnColourId while it is
    // on, whereas the controls set their accent on buttonColourId.
    const auto c = button.findColour (juce::TextButton::buttonColourId);
    const auto bounds = button.getLocalBounds().toFloat();
    const juce::Rectangle<float> r { bounds.getX() + 3.0f, bounds.getY() + 4.0f,
                                     juce::jmax (bounds.getWidth() - 6.0f, 0.0f),
                                     juce::jmax (bounds.getHeight() - 8.0f, 0.0f) };

    if (! button.isEnabled())
    {
        g.setColour (col::card2);
        g.fillRoundedRectangle (r, r.getHeight() / 2.0f);
        return;
    }

    // A push button such as an arrow has no off state to show, so it gets the same lit face as a
    // toggle that is on.
    if (button.getToggleState() || ! button.getClickingTogglesState())
    {
        quento::art::candyButton (g, r, c, highlighted, down, c.brighter (0.4f));
        return;
    }

    g.setColour (col::card2);
    g.fillRoundedRectangle (r, r.getHeight() / 2.0f);
    // Hovering raises the outline of an off toggle from about 55 to 90 percent opacity.
    g.setColour (withAlpha (c, highlighted ? 0xE6 : 0x8C));
    g.drawRoundedRectangle (r, r.getHeight() / 2.0f, 2.0f);
}

juce::Font CandyLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return buttonFont (buttonHeight);
}

void CandyLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    // The text colour follows the face from drawButtonBackground(): col::text on the card2 face of
    // an off toggle, col::ink on a lit one.
    const bool offToggle = button.getClickingTogglesState() && ! button.getToggleState();

    if (! button.isEnabled())
        g.setColour (withAlpha (col::muted, 0x99));
    else
        g.setColour (offToggle ? col::text : col::ink);

    g.setFont (buttonFont (button.getHeight()));
    // A pressed button's text drops by one pixel.
    g.drawFittedText (button.getButtonText(),
                      { 8, 2 + (down ? 1 : 0), juce::jmax (button.getWidth() - 16, 0), juce::jmax (button.getHeight() - 4, 0) },
                      juce::Justification::centred, 1);
}

void CandyLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (col::card);
    g.setColour (withAlpha (col::peri, 0x80));
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CandyLook::getPopupMenuFont() { return gothic (15.0f); }

void CandyLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                              juce::ComboBox& box)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    const juce::Rectangle<float> r { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) };

    g.setColour (col::card2);
    g.fillRoundedRectangle (r, h / 2.0f);
    // The argument true also counts focus held by a child of the box, such as its label.
    g.setColour (box.hasKeyboardFocus (true) ? col::yellow : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (r, h / 2.0f, 1.6f);

    juce::Path arrow;
    // The arrow is a chevron 10 pixels wide and 5 deep, centred 18 pixels from the right edge.
    arrow.startNewSubPath (w - 23.0f, h / 2.0f - 2.0f);
    arrow.lineTo (w - 18.0f, h / 2.0f + 3.0f);
    arrow.lineTo (w - 13.0f, h / 2.0f - 2.0f);
    g.setColour (col::yellow);
    g.strokePath (arrow, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font CandyLook::getComboBoxFont (juce::ComboBox&) { return gothic (14.5f); }

void CandyLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (12, 1, box.getWidth() - 32, box.getHeight() - 2);
    // The base version of this method also sets the label's font, so the override has to. The size
    // is the one getComboBoxFont() returns.
    label.setFont (gothic (14.5f));
}

void CandyLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                  float position, float, float, juce::Slider::SliderStyle style,
                                  juce::Slider& slider)
{
    const auto c = slider.findColour (juce::Slider::trackColourId);
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width), fh = static_cast<float> (height);
    const bool vertical = style == juce::Slider::LinearVertical;

    const auto track = vertical ? juce::Rectangle<float> { fx + (fw - 12.0f) / 2.0f, fy, 12.0f, fh }
                                : juce::Rectangle<float> { fx, fy + (fh - 12.0f) / 2.0f, fw, 12.0f };
    g.setColour (col::card2);
    g.fillRoundedRectangle (track, 6.0f);

    // The position is a pixel coordinate, not a fraction. A vertical fill hangs from it to the
    // track's bottom: on a track from 0 to 200, position 50 gives 150 pixels. A horizontal fill
    // runs from the left end, with zero width if the position lies before it.
    const auto value = vertical
        ? juce::Rectangle<float> { track.getX(), position, 12.0f, juce::jmax (track.getBottom() - position, 0.0f) }
        : juce::Rectangle<float> { juce::jmin (position, track.getX()), track.getY(),
                                   juce::jmax (position - track.getX(), 0.0f), 12.0f };
    g.setColour (c);
    g.fillRoundedRectangle (value, 6.0f);

    const auto thumb = vertical
        ? juce::Rectangle<float> (28.0f, 18.0f).withCentre ({ track.getCentreX(), position })
        : juce::Rectangle<float> (18.0f, 28.0f).withCentre ({ position, track.getCentreY() });
    drawThumb (g, thumb, c);
}

void CandyLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                  float position, float startAngle, float endAngle, juce::Slider& slider)
{
    const auto c = slider.findColour (juce::Slider::rotarySliderFillColourId);
    // The knob is drawn in a centred square, 4 pixels smaller than the shorter side. An area of 80
    // by 60 gives s = 56 and a body radius of about 24.
    const auto s = static_cast<float> (juce::jmax (juce::jmin (width - 4, height - 4), 0));
    const auto square = juce::Rectangle<float> (s, s).withCentre (
        juce::Rectangle<float> (static_cast<float> (x + 2), static_cast<float> (y + 2),
                                static_cast<float> (width - 4), static_cast<float> (height - 4)).getCentre());
    const auto centre = square.getCentre();
    const auto R = 0.43f * s;
    const bool enabled = slider.isEnabled();

    drawKnobBody (g, centre, R);
    // The factors are sine and cosine of 27 and of 12.6 degrees. The drips therefore hang from the
    // rim that far right and left of its lowest point, raised a little so that their tops overlap
    // it.
    drawKnobDrip (g, { centre.x + 0.45399f * R, centre.y + 0.891007f * R - 0.5f }, 7.0f);
    drawKnobDrip (g, { centre.x - 0.218143f * R, centre.y + 0.975917f * R - 1.0f }, 10.0f);
    drawKnobHollow (g, centre, R);
    drawKnobDots (g, centre, s, position, startAngle, endAngle, enabled, c);
    drawKnobStrip (g, square, position, enabled, c);

    // The hover ring comes last, so the strip can't cover it.
    if (slider.isMouseOverOrDragging())
    {
        g.setColour (withAlpha (c, 0x4C));
        g.drawEllipse (square.getX() + 0.04f * s, square.getY() + 0.04f * s, 0.92f * s, 0.92f * s, 2.5f);
    }
}

juce::Typeface::Ptr CandyLook::getTypefaceForFont (const juce::Font& font)
{
    // An embedded face wins; a null result falls back to JUCE's own lookup.
    if (auto face = quento::art::embeddedTypefaceFor (font))
        return face;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

CandyLook& look()
{
    // Built on the first call and kept until the program ends. Callers share it, so a colour
    // changed on it changes for all of them.
    static CandyLook instance;
    return instance;
}

juce::Image chipStrip (juce::Colour c)
{
    // Decoded together on the first knob paint and shared by every knob.
    static const std::array<juce::Image, 4> strips { murmelAsset ("mrknob_pink_160.png"),
                                                     murmelAsset ("mrknob_yellow_160.png"),
                                                     murmelAsset ("mrknob_peri_160.png"),
                                                     murmelAsset ("mrknob_mint_160.png") };
    // The nearest candy has the smallest sum of red, green and blue differences, with alpha left
    // out: differences of 0.1, 0 and 0.2 make 0.3. The index found among the candies also picks
    // the strip, so both lists must keep the same order and length.
    size_t best = 0;
    float bestDistance = 0.0f;

    for (size_t i = 0; i < candies.size(); ++i)
    {
        const auto& candy = candies[i];
        const auto distance = std::abs (c.getFloatRed() - candy.getFloatRed())
                            + std::abs (c.getFloatGreen() - candy.getFloatGreen())
                            + std::abs (c.getFloatBlue() - candy.getFloatBlue());
        // The first candy is taken unconditionally, which gives bestDistance a real value to
        // compare with. On a tie the earlier one stays.
        if (i == 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    // A juce::Image is a counted reference to its pixels, so returning it by value copies no
    // picture.
    return strips[best];
}

} // namespace murmel
