#pragma once

#include "editor/OpaqueCover.h"
#include "editor/Overlay.h"
#include "processor/state/MicProfile.h"
#include "processor/voice/TasteSteps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace murmel
{

class Processor;

/** The calibration wizard, an overlay over the whole editor: nine short captures
    (room tone, five sung vowels, three beatbox sounds) measured by the audio
    thread, each result shown, and at the end a mic profile saved and switched to.

    Everything runs on the message thread; the audio thread is reached only through
    the processor's calibration atomics and the parameters. The state is public so
    that the editor's tests can step the wizard the way its timer does. */
class TasteTest : public Overlay,
                  public juce::Timer
{
public:
    explicit TasteTest (Processor&);
    ~TasteTest() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** The card is opaque; the backdrop around it only darkens what lies under it. */
    juce::RectangleList<int> hiddenPart (juce::Rectangle<int> area) const override;
    /** The step's texts and the progress ring, on the card. */
    juce::RectangleList<int> liveArea() const override;

    static const std::array<TasteStep, numTasteSteps>& steps() { return tasteSteps(); }

    /** "Saving to: " the slot's name and the step count, as the card shows it. */
    juce::String slotLine() const;

    std::function<void()> onClose;
    Processor& processor;
    juce::TextButton startButton { "START" }, skipButton { "SKIP" }, closeButton { "CLOSE" };
    MicProfile profile;
    int32_t step = 0;              // 0..8 the capture shown, 9 all done
    int32_t slot = 3;
    bool listening = false;
    double startMs = 0.0;          // high-resolution milliseconds when the capture began
    float progress = 0.0f;         // of the capture's listening time
    juce::String statusText;

private:
    void start();
    void skip();
    void save();
    void close();
    void finishCapture();
    void advance();
    void setParameter (const char* id, float value);
    void paintCard (juce::Graphics&);
    void paintContent (juce::Graphics&);

    juce::Image staticLayer;
    OpaqueCover staticCover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TasteTest)
};

} // namespace murmel
