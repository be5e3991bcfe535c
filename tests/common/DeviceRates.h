#pragma once

// The sample rates a sound device may run the application at, and what the tests
// that run the sound at each of them share.
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>

namespace murmel::test
{

/** The sample rates a sound device may run the application at, from the lowest it
    accepts to the highest. */
inline constexpr double deviceRates[] { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };

/** Every parameter at one end of its range. */
enum class End { minimum, maximum };

inline const char* nameOf (End end) { return end == End::minimum ? "minimum" : "maximum"; }

/** How a parameterised test names its End. */
inline void PrintTo (End end, std::ostream* os) { *os << nameOf (end); }

/** What one run at a device rate showed. */
struct Result
{
    ::testing::AssertionResult responded = ::testing::AssertionSuccess();
    bool finite = true;
    float inputPeak = 0.0f, outputPeak = 0.0f;
};

/** Runs silent blocks (the audio thread takes the generated response in) until the
    convolution holds its whole 1.8 s response at the rate; fails after 5000 blocks
    with a 1 ms pause each, as a bound run without it measures no reverb tail. */
template <typename RunSilentBlock>
[[nodiscard]] ::testing::AssertionResult waitForResponse (const juce::dsp::Convolution& convolution, double rate,
                                                          RunSilentBlock&& runSilentBlock)
{
    const auto wanted = (int) (1.8 * rate);
    for (int i = 0; i < 5000 && convolution.getCurrentIRSize() < wanted; ++i)
    {
        runSilentBlock();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    if (convolution.getCurrentIRSize() >= wanted)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the convolution holds " << convolution.getCurrentIRSize() << " of its "
                                         << wanted << " response samples at " << rate << " Hz";
}

} // namespace murmel::test
