// LOAD IR on the FX page: a response chosen there reaches the processor's rack through
// the rack's loader thread; anything but a file leaves the response alone.
#include "editor/fx/FxTab.h"
#include "processor/MurmelProcessor.h"

#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace murmel;

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

class LoadImpulseResponse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system ("command -v sox > /dev/null 2>&1") != 0)
            GTEST_FAIL() << "sox is not installed (tools/setup.sh installs it)";

        processor->prepareToPlay (rate, blockSize);
        on[(size_t) FxModule::convolution] = true;
        params = processor->fxParams;
        params[fxParam::convMix] = 1.0f; // the wet signal alone
        generatedSize = waitForSize ([] (int size) { return size > 1; }); // 1 until the first response is in
    }

    /** sox makes the file: 0.25 s of stereo noise fading out. */
    juce::File makeResponse (const char* name, const char* type)
    {
        auto file = folder / name;
        auto command = juce::String ("sox -n -r 48000 -c 2 -b 24 -t ") + type + " " + file.getFullPathName().quoted()
                       + " synth 0.25 whitenoise fade q 0 0.25 0.25 2> /dev/null";
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << name;
        return file;
    }

    void choose (const juce::File& answer)
    {
        page.chooseImpulseResponse = [answer] (auto done) { done (answer); };
        page.modules[(int) FxModule::convolution]->loadButton.onClick();
    }

    void runBlock (float* left, float* right)
    {
        float* channels[] { left, right };
        processor->rack.process (channels, 2, blockSize, on.data(), params.data());
    }

    /** Runs silent blocks, as the audio thread would, until the convolution holds a
        response whose size passes the test, or a bounded number of blocks is up. */
    int waitForSize (const std::function<bool (int)>& accept, int maximumBlocks = 3000)
    {
        std::array<float, blockSize> left {}, right {};
        for (int i = 0; i < maximumBlocks && ! accept (processor->rack.convolution.getCurrentIRSize()); ++i)
        {
            left.fill (0.0f), right.fill (0.0f);
            runBlock (left.data(), right.data());
            // The response is read on the rack's loader and handed over on this thread.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return processor->rack.convolution.getCurrentIRSize();
    }

    /** An impulse through the rack: the share of the response's energy that comes
        later than 0.35 s (the generated response rings for 1.8 s). */
    double lateEnergyShare()
    {
        // Silence first, so that what rang before and the crossfade to a new
        // response have died away.
        std::array<float, blockSize> left {}, right {};
        for (int i = 0; i < 200; ++i)
        {
            left.fill (0.0f), right.fill (0.0f);
            runBlock (left.data(), right.data());
        }

        double early = 0.0, late = 0.0;
        const int lateStart = (int) (0.35 * rate);
        for (int start = 0; start < (int) rate; start += blockSize)
        {
            left.fill (0.0f), right.fill (0.0f);
            if (start == 0)
                left[0] = right[0] = 1.0f;
            runBlock (left.data(), right.data());
            for (int i = 0; i < blockSize; ++i)
                (start + i < lateStart ? early : late) += (double) left[(size_t) i] * left[(size_t) i];
        }
        return late / juce::jmax (early + late, 1.0e-12);
    }

    test::TempFolder folder;
    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    FxTab page { *processor };
    std::array<bool, numFxModules> on {};
    std::array<float, numFxParams> params {};
    int generatedSize = 0;
};
} // namespace

TEST_F (LoadImpulseResponse, AChosenFileReplacesTheGeneratedResponse)
{
    ASSERT_EQ (generatedSize, (int) (1.8 * rate));
    const auto before = lateEnergyShare();
    EXPECT_GT (before, 0.05) << "the generated response rings on";

    // Upper-case names are offered too, as file names are matched case by case here.
    for (auto [name, type] : { std::pair { "room.wav", "wav" }, { "HALL.AIFF", "aiff" } })
    {
        choose (makeResponse (name, type));
        const auto size = waitForSize ([this] (int s) { return s != generatedSize && s > 1; });
        EXPECT_LT (size, (int) (0.26 * rate)) << name;
        EXPECT_GT (size, (int) (0.1 * rate)) << name;
        EXPECT_LT (lateEnergyShare(), before * 0.01) << name << ": the short response does not ring on";

        processor->prepareToPlay (rate, blockSize); // back to the generated response
        ASSERT_EQ (waitForSize ([this] (int s) { return s == generatedSize; }), generatedSize);
    }
}

TEST_F (LoadImpulseResponse, AFolderACancelOrAMissingFileLeavesTheResponse)
{
    const auto before = lateEnergyShare();
    const juce::File answers[] { folder.dir, juce::File(), folder / "gone.wav" };
    for (auto& answer : answers)
    {
        choose (answer);
        // As many blocks as a real load takes to arrive; nothing may arrive.
        EXPECT_EQ (waitForSize ([] (int) { return false; }, 300), generatedSize) << answer.getFullPathName();
        EXPECT_NEAR (lateEnergyShare(), before, before * 0.05) << answer.getFullPathName();
    }
}
