#pragma once

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

namespace murmel
{
struct ImpulseResponseFile;

/** Loads impulse response files for a convolution without holding up the page: the
    file is read and made sane on a thread of its own, and the buffer is handed to
    the convolution on the message thread (the only thread that hands it responses,
    as its queue wants one producer). The convolution's own loader then trims,
    resamples and normalises it, as it does a file it reads itself. */
class ImpulseResponseLoader
{
public:
    explicit ImpulseResponseLoader (juce::dsp::Convolution& target);

    /** Stops a read under way (it hands nothing over) and waits for it. Message thread. */
    ~ImpulseResponseLoader();

    /** Starts reading file; when it is readable, the convolution gets it with Stereo,
        Trim and Normalise on. An unreadable file changes nothing. Message thread. */
    void load (const juce::File& file);

    /** Reads started before this hand nothing over: a newer response has been given
        to the convolution another way. Message thread. */
    void supersede() noexcept { ++generation; }

private:
    class Job;

    void handOver (ImpulseResponseFile& response, int startedIn);

    juce::dsp::Convolution& convolution;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<int> generation { 0 };
    juce::ThreadPool pool { 1 };
};

} // namespace murmel
