#pragma once

#include "sound/sampler/MurmelSampler.h"
#include "sound/sampler/SampleZone.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace murmel
{

/** Turns zone lists into sample maps off the message thread and installs them.
    It is a handful of references to its owner's members (the processor's, or a
    test's), so jobs and completions can carry a copy. They touch those members
    only while alive holds true; the owner clears it before anything else in its
    destructor and then calls finishJobs before any of the members goes. */
class ZoneLoader
{
public:
    ZoneLoader (juce::AudioFormatManager& formatManager, juce::ThreadPool& pool,
                MurmelSampler& sampler, juce::ChangeBroadcaster& zonesChanged,
                std::atomic<int32_t>& pendingLoads, std::atomic<int32_t>& loadGeneration,
                std::shared_ptr<std::atomic<bool>> alive);

    /** Message thread: queue a load of the whole list; returns at once. */
    void setZones (std::vector<SampleZone> zones) const;

    /** Destructor, after alive was cleared: drop queued jobs and ask a running one
        to stop. After waitMs a job still reading is waited for until it returns,
        because it reads the format manager the owner is about to destroy. */
    static void finishJobs (juce::ThreadPool& pool, int waitMs = 4000);

    /** The job's work: each zone with its audio, shared from previous (or from an
        earlier zone of the list) when it names the same file, else decoded; then
        fitted to the audio. The audio of the whole map stays within budgetBytes:
        a file that would take it past stays silent. Loader thread. */
    static SampleMap buildMap (juce::AudioFormatManager& formats, const std::vector<SampleZone>& zones,
                               const SampleMap* previous, const std::function<bool()>& shouldStop = {},
                               juce::int64 budgetBytes = audioBudgetBytes());

    /** How much audio one map may hold: a quarter of the machine's memory, so that a
        list of files whose headers each claim a minute of audio cannot exhaust it. */
    static juce::int64 audioBudgetBytes();

private:
    class Job;

    juce::AudioFormatManager& formatManager;
    juce::ThreadPool& pool;
    MurmelSampler& sampler;
    juce::ChangeBroadcaster& zonesChanged;
    std::atomic<int32_t>& pendingLoads;
    std::atomic<int32_t>& loadGeneration;
    std::shared_ptr<std::atomic<bool>> alive;

    void complete (const SampleMap& map, int32_t generation) const;
};

} // namespace murmel
