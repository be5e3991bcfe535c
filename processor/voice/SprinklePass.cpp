#include "processor/voice/SprinklePass.h"

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

#include <algorithm>

namespace murmel
{

namespace
{
constexpr double voicedSecondsWanted = 6.0;
constexpr double voicedSecondsNeeded = 1.5;
constexpr double longestPassMs = 20000.0;
constexpr int acknowledgementPolls = 200;
constexpr int pollMs = 2;

constexpr auto listeningText = "SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).";
constexpr auto cancelledText = "SPRINKLE cancelled.";
constexpr auto noAudioText = "SPRINKLE needs the audio running (press play or open the app's input).";
constexpr auto tooLittleText = "SPRINKLE didn't hear enough singing. Sing a phrase or two and try again.";

/** Stops the collection and waits, at most about 0.4 s, until the audio thread has
    finished the hop it may be in; returns true when it acknowledged. The key
    finder's feed is cleared first, so no frame is added once the answer is seen. */
bool stopCollecting (Processor& processor)
{
    processor.keyListen.store (false);
    auto& state = processor.noteEngine.sprinkleState;
    state.store (2, std::memory_order_release);

    for (int i = 0; i < acknowledgementPolls && state.load (std::memory_order_acquire) != 3; ++i)
        juce::Thread::sleep (pollMs);

    return state.exchange (0, std::memory_order_acq_rel) == 3;
}

void startCollecting (Processor& processor)
{
    // The settings are plain for the audio thread: written while the feed is off and
    // published by setting keyListen below.
    auto& finder = *processor.keyDetector;
    finder.bassWeight = 0.1;
    finder.minHz = 80.0;
    finder.maxHz = 2100.0;
    finder.decaySeconds = 0.0;
    finder.requestReset();

    auto& engine = processor.noteEngine;
    engine.sprinkleState.exchange (0, std::memory_order_acq_rel);
    engine.voicedLevelHist.fill (0);
    engine.noiseLevelHist.fill (0);
    engine.deviationHist.fill (0);
    engine.noteChanges = 0;
    engine.voicedHops.store (0, std::memory_order_relaxed);
    engine.allHops = 0;
    engine.sprinkleState.store (1, std::memory_order_release);
    processor.keyListen.store (true, std::memory_order_release);
}

double voicedSecondsSoFar (const Processor& processor)
{
    const auto& engine = processor.noteEngine;
    return engine.voicedHops.load (std::memory_order_relaxed) * engine.hopSeconds.load (std::memory_order_relaxed);
}
} // namespace

juce::String clickSprinkle (Processor& processor, bool& listening, float& progress, double& startMs, double nowMs)
{
    if (processor.keyListen.load())
    {
        // The same hand-shake as a pass's end: a pass started right after this must
        // not zero counters the audio thread is still writing in its current hop.
        stopCollecting (processor);
        listening = false;
        progress = 0.0f;
        return cancelledText;
    }

    startCollecting (processor);
    startMs = nowMs;
    listening = true;
    return listeningText;
}

std::optional<juce::String> stepSprinkle (Processor& processor, bool& listening, float& progress, double startMs,
                                          double nowMs)
{
    if (! listening)
        return std::nullopt;

    const double voiced = voicedSecondsSoFar (processor);
    progress = (float) std::clamp (voiced / voicedSecondsWanted, 0.0, 1.0);

    if (voiced < voicedSecondsWanted && nowMs - startMs <= longestPassMs)
        return std::nullopt;

    listening = false;
    progress = 0.0f;

    if (! stopCollecting (processor))
        return juce::String (noAudioText);

    const auto stats = SprinkleStatistics::of (processor.noteEngine);
    if (stats.voicedSeconds() < voicedSecondsNeeded)
        return juce::String (tooLittleText);

    const auto keys = processor.keyDetector->results();
    const auto setup = analyseSprinkle (stats, keys.empty() ? cadenzo::KeyResult {} : keys.front(),
                                        processor.keyDetector->tuningCents());
    applySprinkleSetup (processor, setup);
    return setup.text;
}

void applySprinkleSetup (Processor& processor, const SprinkleSetup& setup)
{
    const auto set = [&processor] (const char* id, double value)
    {
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
    };
    set (ids::root, setup.root);
    set (ids::scale, setup.scale);
    set (ids::a4, setup.a4);
    set (ids::gate, setup.gate);
    set (ids::sens, setup.sens);
    set (ids::snap, setup.snap);
    set (ids::stick, setup.stick);
    set (ids::ghost, setup.ghost);
}

} // namespace murmel
