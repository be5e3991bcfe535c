/*
 * Paints five vowel discs and a fading trail on a rounded pad, and asks for a new paint only when
 * something on it has changed. current() copies the processor's atomics and the trail into one
 * value, refresh() compares that value with the recorded one, and paint() draws from the copy the
 * record hands back. Discs and trail points both go through onPad(), so they share one scale.
 */
#include "editor/voice/VowelPad.h"

#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "processor/voice/VowelChart.h"
#include "quento/QuentoArt.h"

#include <algorithm>

namespace murmel
{
namespace
{
// Limits before the cast, because an integer above 255 would wrap in a byte: 0.35 gives 89, and
// 1.4 gives 255 instead of 357 cut down to 101.
juce::uint8 alphaByte (float alpha) { return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f); }
} // namespace

VowelPad::VowelPad (Processor& p) : processor (p) {}

VowelPad::~VowelPad() = default;

bool VowelPad::Shown::operator== (const Shown& o) const
{
    // The counts are compared first, so std::equal runs only over entries both sides have filled;
    // slots past the count don't matter.
    return calibration == o.calibration && weights == o.weights && trailCount == o.trailCount
        && std::equal (trailPoints.begin(), trailPoints.begin() + trailCount, o.trailPoints.begin());
}

VowelPad::Shown VowelPad::current() const
{
    Shown s;
    for (size_t i = 0; i < s.calibration.size(); ++i)
        s.calibration[i] = processor.calibration[i].load();
    for (size_t i = 0; i < s.weights.size(); ++i)
        s.weights[i] = processor.noteEngine.vowelWeights[i].load();
    s.trailCount = trail.recentCount;
    for (int32_t j = 0; j < trail.recentCount; ++j)
        s.trailPoints[(size_t) j] = trail.newest (j);
    return s;
}

void VowelPad::refresh()
{
    if (shown.differs (current()))
        repaint();
}

juce::Point<float> VowelPad::onPad (float x, float y) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // x runs from right to left and y downwards, inside a margin of 16 pixels. On a pad 232 wide,
    // x = 1 lands at 16, x = 0 at 216 and x = 0.25 at 166.
    return { 16.0f + (1.0f - x) * (w - 32.0f), 16.0f + y * (h - 32.0f) };
}

void VowelPad::paint (juce::Graphics& g)
{
    // One reading of the vowels and the trail for the whole pad, kept to compare the
    // next with only when this paint draws all of the pad. A paint of a part draws
    // what the rest still shows, so the next refresh finds any change and draws it
    // everywhere.
    const auto now = current();
    const auto& s = shown.toDraw (g, getLocalBounds(), now);

    const auto w = getWidth(), h = getHeight();
    const auto innerW = (float) juce::jmax (w - 4, 0), innerH = (float) juce::jmax (h - 4, 0);

    g.setColour (col::bg);
    g.fillRoundedRectangle (2.0f, 2.0f, innerW, innerH, 16.0f);

    g.setColour (col::peri.withAlpha ((juce::uint8) 0x1F));
    for (int k = 1; k <= 3; ++k)
    {
        // At 20 pixels or less the line would have no width or a negative one, so it is left out.
        if (w - 10 > 10)
            g.fillRect (10, (int) ((float) k * 0.25f * innerH + 2.0f), w - 20, 1);
        if (h - 10 > 10)
            g.fillRect ((int) ((float) k * 0.25f * innerW + 2.0f), 10, 1, h - 20);
    }

    static const char* letters[] = { "A", "E", "I", "O", "U" };
    for (int i = 0; i < 5; ++i)
    {
        // A vowel's two coordinates lie five entries apart: i = 2 reads entries 2 and 7.
        const auto [x, y] = vowelChartPosition (s.calibration[(size_t) i], s.calibration[(size_t) (5 + i)]);
        const auto weight = s.weights[(size_t) i];
        const auto disc = juce::Rectangle<float> (26.0f + 14.0f * weight, 26.0f + 14.0f * weight).withCentre (onPad (x, y));
        g.setColour (candies[(size_t) (i % 4)].withAlpha (alphaByte (0.35f + 0.65f * weight)));
        g.fillEllipse (disc);
        g.setColour (col::ink);
        g.drawEllipse (disc, 2.0f);
        g.setFont (quento::art::rounded (13.0f));
        g.drawText (letters[i], disc, juce::Justification::centred, false);
    }

    for (int j = 0; j < s.trailCount; ++j)
    {
        // Divided by the capacity and not by the count, so a point's look depends only on its rank
        // and never fades to nothing. The newest is 12 pixels wide at alpha 0.8.
        const auto a = 1.0f - (float) j / (float) VowelTrail::capacity;
        const auto [x, y] = s.trailPoints[(size_t) j];
        g.setColour (col::mint.withAlpha (alphaByte (0.8f * a)));
        g.fillEllipse (juce::Rectangle<float> (4.0f + 8.0f * a, 4.0f + 8.0f * a).withCentre (onPad (x, y)));
    }

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (11.5f));
    const auto words = juce::Rectangle<float> (12.0f, 6.0f, juce::jmax (innerW - 20.0f, 0.0f), juce::jmax (innerH - 8.0f, 0.0f));
    g.drawText ("front", words, juce::Justification::bottomLeft, false);
    g.drawText ("back", words, juce::Justification::bottomRight, false);
    g.drawText ("closed", words, juce::Justification::topLeft, false);
}

} // namespace murmel
