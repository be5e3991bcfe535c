#include "editor/Editor.h"
#include "editor/Tabs.h"
#include "editor/look/Palettes.h"
#include "editor/look/DrawingHelpers.h"
#include "processor/MurmelProcessor.h"

#include <benchmark/benchmark.h>

// One animation frame of the editor, painted into an image the size of the window;
// "xRealtime" is frames per second of CPU time divided by the frame rate of the
// animation timer (1000 / 83 ms), so 1 means a whole core just keeps up.
namespace
{
constexpr double framesPerSecond = 1000.0 / 83.0;

void reportFrames (benchmark::State& state)
{
    state.counters["xRealtime"] = benchmark::Counter ((double) state.iterations() / framesPerSecond,
                                                      benchmark::Counter::kIsRate);
}

/** The share of the 83 ms animation tick that one frame takes: 1 means the frames
    alone would keep a whole core busy. */
void reportTickShare (benchmark::State& state)
{
    state.counters["ofTick"] = benchmark::Counter ((double) state.iterations() * 0.083,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** A full animation frame with the tab given by the argument shown (0 VOICE ... 4 STATION). */
void editorFrame (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::Editor editor (processor);
    editor.stopTimer();

    const auto tab = (int) state.range (0);
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == murmel::tabSpecs()[(size_t) tab].name)
            {
                button->setToggleState (true, juce::dontSendNotification);
                button->onClick();
            }
    state.SetLabel (murmel::tabSpecs()[(size_t) tab].name);

    juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        // The first paint builds what the editor caches; a window pays for it once.
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
    }

    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor.timerCallback();
        editor.paintEntireComponent (g, true);
    }
    reportFrames (state);
    reportTickShare (state);
}
BENCHMARK (editorFrame)->DenseRange (0, murmel::numTabs - 1)->Unit (benchmark::kMillisecond);

void boardGeneration (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (murmel::generateBoard (1000, 720).image.getWidth());
}
BENCHMARK (boardGeneration)->Unit (benchmark::kMillisecond);

void lightBeams (benchmark::State& state)
{
    juce::Image frame (juce::Image::ARGB, 1000, 720, true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        murmel::paintLightBeams (g, { 0.0f, 0.0f, 1000.0f, 720.0f }, 1.0f, true);
    }
    reportFrames (state);
}
BENCHMARK (lightBeams)->Unit (benchmark::kMillisecond);
} // namespace

namespace
{
void pageCard (benchmark::State& state)
{
    juce::Image frame (juce::Image::ARGB, 1000, 720, true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        murmel::cardBox (g, { 10.0f, 84.0f, 980.0f, 626.0f }, "VOICE", murmel::col::pink);
    }
}
BENCHMARK (pageCard)->Unit (benchmark::kMillisecond);

void headerCard (benchmark::State& state)
{
    juce::Image frame (juce::Image::ARGB, 1000, 720, true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        murmel::cardBox (g, { 6.0f, 4.0f, 988.0f, 70.0f }, {}, murmel::col::yellow);
    }
}
BENCHMARK (headerCard)->Unit (benchmark::kMillisecond);
} // namespace
