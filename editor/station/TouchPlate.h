#pragma once

#include "editor/Page.h"
#include "editor/controls/MouseHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace murmel
{

class Processor;

/** A gold touch plate of the STATION page: while held it switches on the Station's
    pulsing, filtered, echoing static and shapes it from how long and how low it is
    held. Its gold disc is drawn once per press state through the page base's static
    layer. */
class TouchPlate : public Page,
                   private juce::Timer
{
public:
    TouchPlate (Processor&, int index);
    ~TouchPlate() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;
    /** The touch's dot and the plate's number: anywhere on the plate. */
    juce::RectangleList<int> liveArea() const override { return getLocalBounds(); }

    /** Publishes the effect values for the current hold and touch, and the read-out. */
    void update();

    /** Lets go of the plate if it is held: the effect switches off. */
    void release();

    juce::String plateText;
    std::function<void()> onChange;
    Processor& processor;
    const int index;
    bool pressed = false;
    double pressStartMs = 0.0;
    juce::Point<float> touch;
    juce::Random rng;

private:
    void press (juce::Point<float> at);
    void timerCallback() override;
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;

    /** The disc's square and the gold face inside it, for the plate's size. */
    struct Geometry
    {
        float x0, y0, d, x1, y1, face;
    };
    Geometry geometry() const;

    MouseHold mouseHold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TouchPlate)
};

} // namespace murmel
