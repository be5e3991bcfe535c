/*
 * Every 250 ms a timer finds the processor through the window's plugin holder and overwrites the
 * probe file with its take clock. Without the build switch the factory only returns null.
 */
#include "AppProbe.h"

#include "processor/MurmelProcessor.h"

namespace murmel
{

#if MURMEL_APP_PROBE
namespace
{
class TakeClockProbe final : public AppProbe,
                             private juce::Timer
{
public:
    TakeClockProbe (juce::StandaloneFilterWindow& w, juce::File target) : window (w), file (std::move (target))
    {
        startTimer (250);
    }

    ~TakeClockProbe() override { stopTimer(); }

private:
    void timerCallback() override
    {
        // Looked up again at each tick, so no processor pointer is kept between ticks; without a
        // processor the file stays as it was.
        auto* holder = window.getPluginHolder();
        auto* processor = holder != nullptr ? dynamic_cast<Processor*> (holder->processor.get()) : nullptr;
        if (processor == nullptr)
            return;

        file.replaceWithText ("takeClock " + juce::String (processor->takeClock.load()) + "\n");
    }

    // Held by reference, so the probe has to go before the window, as StandaloneApp::shutdown
    // does.
    juce::StandaloneFilterWindow& window;
    juce::File file;
};
} // namespace

std::unique_ptr<AppProbe> AppProbe::createIfRequested (juce::StandaloneFilterWindow& window)
{
    auto path = juce::SystemStats::getEnvironmentVariable ("MURMEL_PROBE_FILE", {});
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return nullptr;
    return std::make_unique<TakeClockProbe> (window, juce::File (path));
}
#else
std::unique_ptr<AppProbe> AppProbe::createIfRequested (juce::StandaloneFilterWindow&) { return nullptr; }
#endif

} // namespace murmel
