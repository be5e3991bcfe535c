#pragma once

#include "editor/Page.h"
#include "editor/controls/Combo.h"
#include "editor/controls/Fader.h"
#include "editor/controls/Knob.h"
#include "editor/controls/Pills.h"
#include "editor/controls/SoundCombo.h"
#include "editor/controls/Toggle.h"
#include "editor/voice/BounceScope.h"
#include "editor/voice/DragChip.h"
#include "editor/voice/PianoStrip.h"
#include "editor/voice/PitchCompass.h"
#include "editor/voice/SprinkleButton.h"
#include "editor/voice/VowelPad.h"
#include "midi/MidiEvent.h"
#include "processor/voice/StatusLine.h"

#include <functional>
#include <utility>
#include <vector>

namespace murmel
{

class Processor;

/** The VOICE page, where a singer works: what the engine hears (pitch compass,
    vowel pad, input scope, strip of sounding notes, the key it hears), every
    control of the voice engine, the built-in sound, SPRINKLE, the take recorder's
    buttons, TASTE TEST and a status line.

    Its timer (33 ms, 66 ms with reduced motion) feeds the displays, each of which
    repaints only when what it shows has changed, drains a recording take and keeps
    the status line; it runs while the page is shown, and also while a take records
    or SPRINKLE listens, so neither stalls when another tab is in front. The widgets are public: the editor connects TASTE
    TEST, and the tests find every control where the layout puts it. */
class VoiceTab : public Page,
                 public juce::Timer
{
public:
    explicit VoiceTab (Processor&);
    ~VoiceTab() override;

    void resized() override;
    void visibilityChanged() override;
    void timerCallback() override;
    juce::RectangleList<int> liveArea() const override;

    /** Shows an action's message on the status line for at least five seconds; then
        the port status comes back. */
    void postStatus (const juce::String& text);

    /** Shows a message until the next postStatus or holdStatus (SPRINKLE listening). */
    void holdStatus (const juce::String& text);

    /** The TASTE TEST button; the editor gives it its action. */
    juce::TextButton tasteTestButton { "TASTE TEST" };

    Processor& processor;

    PitchCompass compass;
    VowelPad vowelPad;
    BounceScope scope;
    PianoStrip strip;

    Knob snapKnob, stickKnob, glideKnob, gateKnob, sensKnob, ghostKnob;
    Pills bendPills, modePills, responsePills;
    Combo rootCombo, scaleCombo, octaveCombo, chordCombo, voicingCombo, rangeCombo, sourceCombo, micCombo,
          inputCombo, takeQuantCombo;
    SoundCombo soundCombo;
    juce::TextButton prevSoundButton { "<" }, nextSoundButton { ">" };
    Toggle chordOnToggle, resOnToggle, vowelOnToggle, portToggle;
    Fader synthVolFader, voiceFader, a4Fader, hpFader;
    juce::OwnedArray<Knob> resonanceKnobs;

    juce::TextButton recButton { "REC" }, saveButton { "SAVE MIDI" };
    SprinkleButton sprinkleButton;
    double sprinkleStartMs = 0.0;
    DragChip dragChip;
    std::vector<RecEvent> take;

    std::vector<std::pair<juce::String, juce::Rectangle<int>>> labels;
    juce::Rectangle<int> compassCard, padCard, feelCard, controlsCard, heardArea, statusArea;
    juce::String statusText;
    int32_t scopeRead = 0;
    int32_t tickCount = 0;

    /** The clock of the status line's messages, in milliseconds; tests replace it. */
    std::function<double()> clock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

private:
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;

    void layOutRows();
    juce::Rectangle<int> place (juce::Rectangle<int>& band, int width, const juce::String& label);
    void feedScope();
    juce::String currentHeard() const;
    void refreshHeard();
    void refreshStatus();
    bool busy() const;

    // The take recorder's and SPRINKLE's actions, each kept in its own file.
    void recClicked();
    void saveClicked();
    void sprinkleClicked();
    void sprinkleStep();

    StatusLine statusLine;
    std::vector<float> scopeBlock;
    juce::String shownHeard; // the Heard line as the last paint of all of it drew it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceTab)
};

} // namespace murmel
