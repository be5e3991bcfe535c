#pragma once

#include "editor/board/BoardTab.h"
#include "editor/fx/FxTab.h"
#include "editor/sampler/SamplerTab.h"
#include "editor/station/StationTab.h"
#include "editor/voice/VoiceTab.h"
#include "editor/Tabs.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>
#include <vector>

namespace murmel
{

class Processor;

/** The editor window: the animated header over a circuit-board background, the five
    tabs with their pages, the program stepper, and the overlay slot. */
class Editor : public juce::AudioProcessorEditor,
               public juce::Timer
{
public:
    explicit Editor (Processor&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** Opens a fresh Taste Test over the whole editor; it closes itself through closeOverlay. */
    void openTaste();

    /** Puts a component over the whole editor, replacing one already there. */
    void showOverlay (std::unique_ptr<juce::Component> component);

    /** Closes the overlay on the message loop's next turn, so that the overlay may
        ask for it from inside its own button handler. */
    void closeOverlay();

    juce::Component* getOverlay() const { return overlay.get(); }

    /** The static board and the glow traces drawn live over it; an empty image means
        not generated yet. */
    struct Pcb
    {
        juce::Image image;
        std::vector<std::pair<juce::Path, juce::Colour>> glowTraces;
    };

    /** Generates the board for a w by h editor; the same size always gives the same board. */
    static Pcb generateBoard (int width, int height);

private:
    std::array<Page*, numTabs> pages();
    void showPage (int index);
    void stepProgram (int step);
    void paintGlowTraces (juce::Graphics&);
    void paintHeader (juce::Graphics&);

    Processor& processor;
    VoiceTab voiceTab { processor };
    SamplerTab samplerTab { processor };
    FxTab fxTab { processor };
    BoardTab boardTab { processor };
    StationTab stationTab { processor };
    juce::OwnedArray<juce::TextButton> tabs;
    juce::TextButton prevButton { "<" };
    juce::TextButton nextButton { ">" };
    std::unique_ptr<juce::Component> overlay;
    juce::Rectangle<int> nameArea;
    Pcb pcb;
    float phase = 0.0f;
    juce::TooltipWindow tooltipWindow { this, 600 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace murmel
