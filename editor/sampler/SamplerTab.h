#pragma once

#include "editor/Page.h"
#include "editor/controls/Combo.h"
#include "editor/controls/Fader.h"
#include "editor/controls/Knob.h"
#include "editor/sampler/PreviewKeyboard.h"
#include "editor/sampler/WaveView.h"
#include "editor/sampler/ZoneGrid.h"
#include "editor/sampler/ZoneInspector.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>
#include <optional>

namespace murmel
{

class Processor;

/** The SAMPLER page: the zone grid over the preview keyboard, the selected zone's
    waveform and inspector with the sample and pack buttons, and the shape card of
    the sampler's envelope, filter, LFO, source and level. It keeps the working
    zone list (in the grid), hands every change to the processor and takes the list
    back whenever the processor installs a map. */
class SamplerTab : public Page,
                   public juce::ChangeListener,
                   public juce::Timer
{
public:
    explicit SamplerTab (Processor&);
    ~SamplerTab() override;

    void resized() override;
    void visibilityChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    /** Shows the grid's selected zone in the waveform view and the inspector. */
    void showSelected();

    /** What a file chooser is asked for; the answer is the chosen files (none when cancelled). */
    struct ChooserRequest
    {
        juce::String title;
        juce::File initial;
        juce::String patterns;
        int flags = 0;
    };
    using ChooserAnswer = std::function<void (const juce::Array<juce::File>&)>;

    /** Opens a chooser and answers asynchronously; by default the framework's own,
        one at a time. Tests put their choice here. */
    std::function<void (const ChooserRequest&, ChooserAnswer)> choose;

    /** Asks for the pack's name, proposing one, and answers asynchronously with the
        button's result (1 for EXPORT) and the name typed. By default the framework's
        alert window; tests answer here, as a window needs a screen. */
    std::function<void (const juce::String& proposal, std::function<void (int, const juce::String&)>)> askName;

    void addSamples();
    void exportPack();
    void openPack();
    void clear();

    const juce::String& statusText() const noexcept { return status; }

    ZoneGrid grid;
    PreviewKeyboard keyboard;
    WaveView waveView;
    ZoneInspector inspector;
    juce::TextButton addButton { "ADD SAMPLES" }, exportButton { "EXPORT PACK" }, openButton { "OPEN PACK" },
        clearButton { "CLEAR" };

private:
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;

    void pushZones();
    void takeInstalledZones();
    void askForPackName (const juce::File& folder);
    void exportWhenLoaded (const juce::File& folder, const juce::String& name);
    void setStatus (const juce::String& text);
    juce::Rectangle<int> statusArea() const;
    juce::Rectangle<int> statusRepaintArea() const;
    juce::String statusLine() const;

    Processor& processor;
    Knob attack, decay, sustain, release, cutoff, resonance, lfoRate, lfoDepth;
    Combo lfoShape, lfoTarget, source;
    Fader level;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::Rectangle<int> mapCard { 14, 6, 972, 300 }, zoneCard { 14, 314, 600, 330 }, shapeCard { 624, 314, 362, 330 };
    juce::String status;
    juce::String shownStatus; // the status line the last repaint was asked for

    // An export confirmed while loads were pending waits for the newest map, so
    // that the pack holds what the grid shows.
    struct PendingExport
    {
        juce::File folder;
        juce::String name;
    };
    std::optional<PendingExport> pendingExport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerTab)
};

} // namespace murmel
