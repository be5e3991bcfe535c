#pragma once

#include "editor/Page.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace murmel
{

class Deck;
class Processor;

/** The panel of one Station tape deck: REC, PLAY and STOP, the deck's state lamp,
    time line and progress bar, and the take sent to the sampler or saved as a WAV.
    It polls the deck every 100 ms while the page is shown; its card and picture are
    drawn once through the page base's static layer. */
class DeckView : public Page,
                 private juce::Timer
{
public:
    DeckView (Processor&, int index);
    ~DeckView() override;

    void resized() override;
    juce::RectangleList<int> liveArea() const override;

    /** The time line as painted: "REC  0:05.0 / 0:20.0" while recording, with
        "PLAY  " while playing and no prefix while idle. */
    juce::String timeLine() const;

    /** The seconds the time line and the progress bar show. */
    double shownSeconds() const;

    /** Runs the poll while the page is shown, and stops it while hidden. */
    void setPolling (bool shouldPoll);

    Processor& processor;
    const int index;
    juce::TextButton recButton, playButton, stopButton, toSamplerButton, saveButton;
    juce::Rectangle<int> artArea, timeArea, statusArea;
    juce::String statusText;
    std::unique_ptr<juce::FileChooser> chooser;

private:
    Deck& deck() const;
    juce::String name() const;
    /** The deck holds a take and is idle with no command waiting; else says so. */
    bool takeIsReady();
    void record();
    void play();
    void stop();
    void sendToSampler();
    void save();
    void setStatus (const juce::String&);

    /** What the poll compares: the lamp's state, the time line and the bar. */
    struct Shown
    {
        int32_t state = -1;
        juce::String time;
        float fill = -1.0f;
        bool operator== (const Shown& o) const { return state == o.state && time == o.time && fill == o.fill; }
    };
    Shown shownNow() const;
    float barFill() const;
    juce::Point<float> lampCentre() const;
    juce::Rectangle<int> lampArea() const;
    juce::Rectangle<int> timeAndBarArea() const;

    void timerCallback() override;
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;

    Shown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckView)
};

} // namespace murmel
