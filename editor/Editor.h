#pragma once

#include "editor/board/BoardTab.h"
#include "editor/fx/FxTab.h"
#include "editor/sampler/SamplerTab.h"
#include "editor/station/StationTab.h"
#include "editor/voice/VoiceTab.h"
#include "editor/OpaqueCover.h"
#include "editor/Overlay.h"
#include "editor/PageBackdrop.h"
#include "editor/PatchPainter.h"
#include "editor/Tabs.h"
#include "editor/look/CircuitBoard.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace murmel
{

class Processor;

/** The editor window: the animated header over a circuit-board background, the five
    tabs with their pages, the program stepper, and the overlay slot. */
class Editor : public juce::AudioProcessorEditor,
               public juce::Timer,
               public PageBackdrop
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

    int backdropVersion() const override;
    void paintStillBackdrop (juce::Graphics&, juce::Rectangle<int> area) const override;
    const juce::RectangleList<int>& movingArea() override;
    void paintMovingBackdrop (juce::Graphics&, juce::Rectangle<int> area) override;

private:
    std::array<Page*, numTabs> pages();
    void showPage (int index);
    void stepProgram (int step);
    void refreshLayers();
    void paintStill (juce::Graphics&, bool sparks);
    void paintHeader (juce::Graphics&);
    void paintProgramName (juce::Graphics&);
    void followSparks (juce::RectangleList<int>& region);
    void addUnlessHidden (juce::RectangleList<int>& region, juce::Rectangle<int> area);
    void addShapeDrawings (const juce::Component&, std::vector<juce::Rectangle<int>>& drawings) const;
    juce::RectangleList<int> withWholeDrawings (juce::RectangleList<int> region) const;
    void followProgramName();
    void followFocus (juce::RectangleList<int>& region);
    juce::Rectangle<int> focusRing() const;
    static juce::RectangleList<int> ringBand (juce::Rectangle<int> ring);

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

    // Drawn once per size from pcb: the frame without its sparks and program name,
    // where the header hides the board, and the faint beams over the children.
    juce::Image still;
    juce::Image header;
    OpaqueCover headerCover;
    juce::RectangleList<int> headerArea;
    juce::Image beamsOver;
    juce::RectangleList<int> beamsOverArea;
    GlowTraces glow;
    PatchPainter patches;
    int stillVersion = 0;
    juce::RectangleList<int> moving;
    float movingPhase = -1.0f;
    bool movingSparks = false;

    // What the window shows now, so that a tick repaints only what it changes: the
    // sparks where the last tick drew them, the program name and the focus ring. The
    // name and the ring are drawn from these records, and a record changes only
    // together with a repaint of the whole name or ring, so that a paint of part of
    // either never leaves the rest of it stale.
    juce::RectangleList<int> shownSparks;
    juce::String shownProgramName;
    juce::Rectangle<int> shownFocusRing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace murmel
