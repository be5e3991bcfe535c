#include "editor/sampler/PreviewKeyboard.h"

#include "sound/sampler/ZoneGridGeometry.h"

#include <algorithm>

namespace murmel
{

PreviewKeyboard::PreviewKeyboard (juce::MidiKeyboardState& state)
    : juce::MidiKeyboardComponent (state, horizontalKeyboard)
{
}

void PreviewKeyboard::resized()
{
    // Seven white keys to the grid's octave of twelve columns.
    const auto width = (float) getWidth();
    const auto octave = zonegrid::keyLeft (zonegrid::firstKey + 12, width) - zonegrid::keyLeft (zonegrid::firstKey, width);
    if (octave > 0.0f)
        setKeyWidth (octave / 7.0f); // resizes again when the width changes
    juce::MidiKeyboardComponent::resized();
}

juce::Range<float> PreviewKeyboard::getKeyPosition (int midiNoteNumber, float keyWidth) const
{
    const auto width = (float) getWidth();
    const auto lowest = getRangeStart();
    const auto firstC = lowest + (12 - lowest % 12) % 12;

    // The framework's own key shapes, moved so that the first C starts at its
    // column; the lowest key's start then lies left of the grid (A0 by 4.6 pixels
    // at the page's width) and the highest key's end right of it.
    const auto framework = [&] (int note) { return juce::MidiKeyboardComponent::getKeyPosition (note, keyWidth); };
    const auto origin = framework (firstC).getStart() - zonegrid::keyLeft (firstC, width);
    const auto span = framework (midiNoteNumber) - origin;
    return { std::clamp (span.getStart(), 0.0f, width), std::clamp (span.getEnd(), 0.0f, width) };
}

void PreviewKeyboard::focusLost (FocusChangeType cause)
{
    // The framework's keyboard ends every note it holds when it loses the focus, the
    // mouse's as well. The mouse's note ends at its release instead, and so do the
    // computer keys' notes, whose releases now go elsewhere.
    if (! mouseHold.putsOffFocusLoss (*this))
        juce::MidiKeyboardComponent::focusLost (cause);
}

void PreviewKeyboard::mouseUp (const juce::MouseEvent& e)
{
    juce::MidiKeyboardComponent::mouseUp (e);
    if (mouseHold.focusLossDue (*this))
        juce::MidiKeyboardComponent::focusLost (focusChangedDirectly);
}

} // namespace murmel
