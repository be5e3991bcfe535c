/*
 * Draws the level ranges gathered by JUCE's visualiser as one closed band. push() tracks the run
 * of silence ending the input and sets moved when the picture may have changed. The timer
 * callback, overriding the base's, repaints only if moved is set, then clears it.
 */
#include "editor/voice/BounceScope.h"

#include "editor/look/Palettes.h"

namespace murmel
{

BounceScope::BounceScope() : juce::AudioVisualiserComponent (1)
{
    setBufferSize (levels);
    setSamplesPerBlock (samplesPerLevel);
    setRepaintRate (30);
    setColours (col::bg, col::pink);
}

BounceScope::~BounceScope() = default;

void BounceScope::push (const float* samples, int count)
{
    if (count <= 0)
        return;
    const float* channels[] = { samples };
    pushBuffer (channels, 1, count);

    // A flat picture that takes in more silence stays the same picture, whichever
    // way its ring turns.
    const auto wasFlat = silentRun >= flatAfter;
    // The run stops at flatAfter, 514 * 64 = 32896 samples. The block that reaches it still sets
    // moved, because wasFlat was taken before, so the emptied picture gets drawn.
    for (int i = 0; i < count; ++i)
        silentRun = samples[i] != 0.0f ? 0 : juce::jmin (silentRun + 1, flatAfter);
    if (! (wasFlat && silentRun >= flatAfter))
        moved = true;
}

void BounceScope::clear()
{
    juce::AudioVisualiserComponent::clear();
    silentRun = flatAfter;
    moved = true;
}

void BounceScope::timerCallback()
{
    if (! moved)
        return;
    moved = false;
    repaint();
}

void BounceScope::paintChannel (juce::Graphics& g, juce::Rectangle<float> area, const juce::Range<float>* levels,
                                int numLevels, int nextLevel)
{
    if (numLevels <= 0)
        return;

    const auto mid = area.getY() + area.getHeight() / 2.0f, half = area.getHeight() / 2.0f;
    const auto step = area.getWidth() / (numLevels < 3 ? 1.0f : (float) (numLevels - 1));
    // Levels are magnified 2.5 times, so 0.4 already touches the edge and louder ones are cut off
    // there.
    auto yOf = [&] (float v) { return mid - juce::jlimit (-1.0f, 1.0f, 2.5f * v) * half; };
    // nextLevel is the oldest entry of the ring, so i runs from oldest at the left to newest at
    // the right.
    auto level = [&] (int i) { return levels[(nextLevel + i) % numLevels]; };

    juce::Path band;
    band.startNewSubPath (area.getX(), yOf (level (0).getEnd()));
    for (int i = 1; i < numLevels; ++i)
        band.lineTo (area.getX() + (float) i * step, yOf (level (i).getEnd()));
    // Returning along the minima, right to left, makes the outline a band that can be filled.
    for (int i = numLevels - 1; i >= 0; --i)
        band.lineTo (area.getX() + (float) i * step, yOf (level (i).getStart()));
    band.closeSubPath();

    g.setColour (col::pink.withAlpha ((juce::uint8) 0x40));
    g.strokePath (band, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill (juce::ColourGradient (col::pink, area.getX(), mid, col::yellow, area.getRight(), mid, false));
    g.fillPath (band);
}

} // namespace murmel
