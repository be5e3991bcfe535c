#pragma once

#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"
#include "editor/look/CandyLook.h"
#include "editor/sampler/SamplerTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace murmel::test
{

/** Makes a sample file with sox, as a user's recorder or editor would have made it:
    a sine of the given frequency, or silence at frequency 0. */
inline juce::File soxFile (const juce::File& file, double seconds, double frequency, int rate = 44100,
                           int channels = 1, int bits = 16)
{
    juce::StringArray args { "sox", "-n", "-r", juce::String (rate), "-c", juce::String (channels) };
    if (! file.hasFileExtension ("ogg"))
        args.addArray ({ "-b", juce::String (bits) });
    args.add (file.getFullPathName());
    args.addArray ({ "synth", juce::String (seconds) });
    if (frequency > 0.0)
        args.addArray ({ "sine", juce::String (frequency), "vol", "0.5" });
    else
        args.addArray ({ "sine", "100", "vol", "0" });

    juce::ChildProcess sox;
    EXPECT_TRUE (sox.start (args)) << "sox is needed (tools/setup.sh installs it)";
    sox.waitForProcessToFinish (60000);
    EXPECT_TRUE (file.existsAsFile()) << sox.readAllProcessOutput();
    return file;
}

/** A prepared processor at 48 kHz with the SAMPLER page on it, laid out as the
    editor lays it out, and a folder for files. */
class SamplerPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeStandaloneProcessor();
        processor->prepareToPlay (48000.0, 512);
        makePage();
    }

    void TearDown() override
    {
        page = nullptr;
        processor->releaseResources();
    }

    void makePage()
    {
        page = std::make_unique<SamplerTab> (*processor);
        page->setLookAndFeel (&look());
        page->setBounds (0, 0, 1000, 646);
        page->choose = [this] (const SamplerTab::ChooserRequest& request, SamplerTab::ChooserAnswer answer)
        {
            requests.push_back (request);
            answer (nextChoice);
        };
        page->askName = [this] (const juce::String& proposal, std::function<void (int, const juce::String&)> answer)
        {
            proposals.add (proposal);
            pendingAnswer = std::move (answer);
        };
    }

    static void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Runs the message loop until every load has completed and its map is shown. */
    void waitForLoads()
    {
        for (int i = 0; i < 1500 && processor->pendingLoads.load() > 0; ++i)
            pump (10);
        pump (30);
        ASSERT_EQ (processor->pendingLoads.load(), 0);
    }

    /** Runs one block, so the audio thread takes the newest map. */
    void playBlock()
    {
        juce::AudioBuffer<float> audio (2, 512);
        audio.clear();
        auto midi = reservedMidiBuffer();
        processor->processBlock (audio, midi);
    }

    const std::vector<LoadedZone>& installed() const { return processor->sampler.sharedMap->zones; }

    void drop (const juce::Array<juce::File>& files, int x = 10, int y = 96)
    {
        juce::StringArray paths;
        for (const auto& f : files)
            paths.add (f.getFullPathName());
        page->grid.filesDropped (paths, x, y);
    }

    /** A mouse event on the grid at pos, for a press that began at down. */
    juce::MouseEvent mouseAt (juce::Point<float> pos, juce::Point<float> down, juce::ModifierKeys mods = {})
    {
        auto& grid = page->grid;
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &grid, &grid, now, down, now, 1, pos != down);
    }

    /** A press at from, a drag to to (when it differs) and the release there. */
    void pressDragRelease (juce::Point<float> from, juce::Point<float> to)
    {
        page->grid.mouseDown (mouseAt (from, from, juce::ModifierKeys::leftButtonModifier));
        if (to != from)
            page->grid.mouseDrag (mouseAt (to, from, juce::ModifierKeys::leftButtonModifier));
        page->grid.mouseUp (mouseAt (to, from));
    }

    juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

    /** Answers the name prompt the page opened last: the name typed and the button's result. */
    void answerPrompt (const juce::String& name, int result)
    {
        ASSERT_TRUE (pendingAnswer != nullptr) << "no name prompt is open";
        auto answer = std::move (pendingAnswer);
        pendingAnswer = nullptr;
        answer (result, name);
        pump (30);
    }

    TempFolder temp;
    std::unique_ptr<Processor> processor;
    std::unique_ptr<SamplerTab> page;
    std::vector<SamplerTab::ChooserRequest> requests;
    juce::Array<juce::File> nextChoice;
    juce::StringArray proposals;
    std::function<void (int, const juce::String&)> pendingAnswer;
};

} // namespace murmel::test
