#include "editor/Editor.h"
#include "editor/Tabs.h"
#include "editor/look/Palettes.h"
#include "editor/look/DrawingHelpers.h"
#include "processor/MurmelProcessor.h"

#include "common/RepaintRecorder.h"
#include "common/TimerDriver.h"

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

/** Shows the tab given by the benchmark's argument (0 VOICE ... 4 STATION), as a click on its button would. */
void showTab (murmel::Editor& editor, benchmark::State& state)
{
    const auto tab = (size_t) state.range (0);
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == murmel::tabSpecs()[tab].name)
            {
                button->setToggleState (true, juce::dontSendNotification);
                button->onClick();
            }
    state.SetLabel (murmel::tabSpecs()[tab].name);
}

/** A full animation frame with the tab given by the argument shown (0 VOICE ... 4 STATION). */
void editorFrame (benchmark::State& state)
{
    murmel::Processor processor;
    murmel::Editor editor (processor);
    editor.stopTimer();

    showTab (editor, state);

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

/** What one animation tick costs a window at rest, with the tab given by the argument
    shown: the editor's tick and the page timers that run in those 83 ms, then the
    repaint that the window's peer does for the areas they asked for (it clears them
    in its image, paints the window clipped to them and copies them out). "pixels" is
    how much of the window a tick paints again. */
void editorTickAtRest (benchmark::State& state)
{
    murmel::Processor processor;
    processor.prepareToPlay (48000.0, 512);
    // The audio goes on at rest: 83 ms of silence is eight blocks, outside the timing.
    juce::AudioBuffer<float> silence (juce::jmax (2, processor.getTotalNumInputChannels(),
                                                  processor.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    auto playSilence = [&]
    {
        for (int block = 0; block < 8; ++block)
        {
            silence.clear();
            midi.clear();
            processor.processBlock (silence, midi);
        }
    };
    murmel::Editor editor (processor);
    editor.stopTimer();

    juce::Component window;
    window.setBounds (editor.getLocalBounds());
    window.addAndMakeVisible (editor);
    window.setVisible (true);
    auto* recorder = &murmel::test::RepaintRecorder::attach (window);

    showTab (editor, state);

    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Image screen (juce::Image::RGB, window.getWidth(), window.getHeight(), true);
    auto repaintRecorded = [&]
    {
        const auto region = recorder->region;
        recorder->region.clear();
        const auto total = region.getBounds();
        if (total.isEmpty())
            return 0.0;

        juce::RectangleList<int> clip (region);
        clip.offsetAll (-total.getX(), -total.getY());
        for (auto r : region)
            image.clear (r - total.getPosition());
        {
            juce::LowLevelGraphicsSoftwareRenderer context (image, -total.getPosition(), clip);
            juce::Graphics g (context);
            window.paintEntireComponent (g, true);
        }
        double pixels = 0.0;
        for (auto r : region)
        {
            screen.moveImageSection (r.getX(), r.getY(), r.getX(), r.getY(), r.getWidth(), r.getHeight());
            juce::Graphics out (screen);
            out.drawImage (image, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                           r.getX() - total.getX(), r.getY() - total.getY(), r.getWidth(), r.getHeight());
            pixels += (double) r.getWidth() * r.getHeight();
        }
        return pixels;
    };

    // The window paints whole once, and the first ticks find what was left from
    // before (the scope's first samples, the status line).
    recorder->region.add (window.getLocalBounds());
    repaintRecorded();
    murmel::test::TimerDriver timers;
    for (int i = 0; i < 40; ++i)
    {
        playSilence();
        editor.timerCallback();
        timers.run (editor, 83.0);
        repaintRecorded();
    }

    double pixels = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        playSilence();
        state.ResumeTiming();
        editor.timerCallback();
        timers.run (editor, 83.0);
        pixels += repaintRecorded();
    }
    reportTickShare (state);
    state.counters["pixels"] = benchmark::Counter (pixels / (double) state.iterations() / (window.getWidth() * window.getHeight()));
    window.removeChildComponent (&editor);
}
BENCHMARK (editorTickAtRest)->DenseRange (0, murmel::numTabs - 1)->Unit (benchmark::kMillisecond);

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
