#include "sound/fx/ImpulseResponseLoader.h"

#include "sound/fx/ImpulseResponseFile.h"

#include <juce_events/juce_events.h>

namespace murmel
{

class ImpulseResponseLoader::Job final : public juce::ThreadPoolJob
{
public:
    Job (ImpulseResponseLoader& l, const juce::File& f, int g)
        : juce::ThreadPoolJob ("Impulse response load"), loader (l), alive (l.alive), file (f), generation (g)
    {
    }

    JobStatus runJob() override
    {
        auto response = std::make_shared<ImpulseResponseFile> (
            ImpulseResponseFile::read (file, [this] { return shouldExit(); }));

        // Only the owner's destructor asks a job to stop; nothing is left to hand over.
        if (shouldExit())
            return jobHasFinished;

        // The loader is touched only on the message thread, after the token says it lives.
        juce::MessageManager::callAsync ([l = &loader, token = alive, response, g = generation]
        {
            if (token->load())
                l->handOver (*response, g);
        });
        return jobHasFinished;
    }

private:
    ImpulseResponseLoader& loader;
    const std::shared_ptr<std::atomic<bool>> alive;
    const juce::File file;
    const int generation;
};

ImpulseResponseLoader::ImpulseResponseLoader (juce::dsp::Convolution& target) : convolution (target)
{
}

ImpulseResponseLoader::~ImpulseResponseLoader()
{
    alive->store (false);
    // A job stops between reads of a few thousand frames, so this wait is short.
    pool.removeAllJobs (true, 10000);
}

void ImpulseResponseLoader::load (const juce::File& file)
{
    pool.addJob (new Job (*this, file, generation.load()), true);
}

void ImpulseResponseLoader::handOver (ImpulseResponseFile& response, int startedIn)
{
    if (startedIn != generation.load() || ! response.readable())
        return;
    convolution.loadImpulseResponse (std::move (response.buffer), response.sampleRate,
                                     juce::dsp::Convolution::Stereo::yes, juce::dsp::Convolution::Trim::yes,
                                     juce::dsp::Convolution::Normalise::yes);
}

} // namespace murmel
