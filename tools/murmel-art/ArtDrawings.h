#pragma once

#include <juce_graphics/juce_graphics.h>

namespace murmel::art
{

// Film strip of 48 frames of 160 x 160 stacked downwards: a candy dome in a
// studded gold rim with a chocolate ball pointer, turning from about seven
// o'clock (frame 0) over the top (frames 23, 24) to about five o'clock (47).
juce::Image knobStrip (juce::Colour dome);

// One knob frame at the given pointer angle (radians clockwise from twelve).
void drawKnobFrame (juce::Graphics& g, juce::Colour dome, float angle);

juce::Image chordMachine();   // 640 x 400
juce::Image silverRecorder(); // 240 x 200
juce::Image uprightRecorder();
juce::Image flatRecorder();
juce::Image makerBadge();     // 128 x 128
juce::Image mascot();         // 128 x 128

} // namespace murmel::art
