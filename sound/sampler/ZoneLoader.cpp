/*
 * Loads zone lists on a pool thread and installs the finished maps on the message thread. setZones
 * numbers a request and queues a Job, the job runs buildMap, and complete installs the result if
 * no newer request has been made since. Audio already held by the previous map is shared by file
 * text instead of being decoded again. Copies of the loader refer to the same counters and the
 * same alive flag, which is checked before those members are used.
 */
#include "sound/sampler/ZoneLoader.h"

#include "sound/sampler/ZoneAudio.h"
#include "sound/sampler/ZoneFitting.h"

#include <set>
#include <unordered_map>

namespace murmel
{
namespace
{
/** The first zone with audio for each file, so a list of many zones finds what it
    shares without searching the whole map for every zone. */
class AudioByFile
{
public:
    // Only a pointer is kept, so the zone must stay at its address for as long as this index is
    // used.
    void add (const LoadedZone& z)
    {
        if (z.buffer != nullptr)
            first.emplace (z.zone.file, &z); // keeps the first one
    }

    const LoadedZone* find (const juce::String& file) const
    {
        const auto hit = first.find (file);
        return hit == first.end() ? nullptr : hit->second;
    }

private:
    std::unordered_map<juce::String, const LoadedZone*> first;
};
} // namespace

// Holds its own copies of the loader and the list, and a share of the previous map, which buildMap
// reads through a plain pointer.
class ZoneLoader::Job final : public juce::ThreadPoolJob
{
public:
    Job (const ZoneLoader& l, std::vector<SampleZone> z, std::shared_ptr<const SampleMap> p, int32_t g)
        : juce::ThreadPoolJob ("Zone load"), loader (l), zones (std::move (z)), previous (std::move (p)), generation (g)
    {
    }

    JobStatus runJob() override
    {
        if (! loader.alive->load())
            return jobHasFinished;

        auto map = std::make_shared<const SampleMap> (
            buildMap (loader.formatManager, zones, previous.get(), [this] { return shouldExit(); }));

        // Only the owner's destructor asks a job to stop; nothing is left to complete.
        if (shouldExit())
            return jobHasFinished;

        // Everything is captured by value, because the pool may delete this job before the message
        // thread runs the call.
        juce::MessageManager::callAsync ([l = loader, map, g = generation] { l.complete (*map, g); });
        return jobHasFinished;
    }

private:
    const ZoneLoader loader;
    const std::vector<SampleZone> zones;
    const std::shared_ptr<const SampleMap> previous;
    const int32_t generation;
};

ZoneLoader::ZoneLoader (juce::AudioFormatManager& fm, juce::ThreadPool& p, MurmelSampler& s,
                        juce::ChangeBroadcaster& changed, std::atomic<int32_t>& pending,
                        std::atomic<int32_t>& generation, std::shared_ptr<std::atomic<bool>> token)
    : formatManager (fm), pool (p), sampler (s), zonesChanged (changed),
      pendingLoads (pending), loadGeneration (generation), alive (std::move (token))
{
}

void ZoneLoader::setZones (std::vector<SampleZone> zones) const
{
    // The newest request is the one whose number equals loadGeneration; complete relies on that.
    const auto generation = ++loadGeneration;
    ++pendingLoads;
    // The map to share from is taken here, before the job runs. The final true lets the pool
    // delete the job.
    pool.addJob (new Job (*this, std::move (zones), sampler.sharedMap, generation), true);
}

void ZoneLoader::complete (const SampleMap& map, int32_t generation) const
{
    if (! alive->load())
        return;

    // Counted down for outdated results too, or the count would never return to zero. If loads 5
    // and 6 overlap, 5 lowers the count and is dropped, and 6 is installed.
    --pendingLoads;
    if (generation != loadGeneration.load())
        return;

    sampler.installMap (map);
    zonesChanged.sendChangeMessage();
}

void ZoneLoader::finishJobs (juce::ThreadPool& pool, int waitMs)
{
    // False means a job was still running after waitMs; a negative time then waits without limit.
    if (! pool.removeAllJobs (true, waitMs))
        pool.removeAllJobs (true, -1);
}

juce::int64 ZoneLoader::audioBudgetBytes()
{
    // The floor makes the budget at least 256 MB, even if the system reports no memory size. A
    // machine with 8192 MB gets 2048 MB.
    const auto megabytes = std::max (1024, juce::SystemStats::getMemorySizeInMegabytes());
    return (juce::int64) megabytes * 1024 * 1024 / 4;
}

SampleMap ZoneLoader::buildMap (juce::AudioFormatManager& formats, const std::vector<SampleZone>& zones,
                                const SampleMap* previous, const std::function<bool()>& shouldStop,
                                juce::int64 budgetBytes)
{
    SampleMap map;
    map.zones.reserve (zones.size());

    // Every distinct buffer the map holds counts once, shared or decoded.
    std::set<const juce::AudioBuffer<float>*> counted;
    juce::int64 used = 0;
    const auto count = [&] (const std::shared_ptr<const juce::AudioBuffer<float>>& buffer)
    {
        if (buffer != nullptr && counted.insert (buffer.get()).second)
            used += ZoneAudio::bytesFor (buffer->getNumChannels(), buffer->getNumSamples());
    };

    AudioByFile inPrevious, inMap;
    if (previous != nullptr)
        for (const auto& z : previous->zones)
            inPrevious.add (z);

    for (const auto& z : zones)
    {
        // Starts from the requested positions, not from those already fitted in a shared source. A
        // zone that stays silent is still added, so the map keeps the order and length of the
        // list.
        LoadedZone loaded { z, nullptr, 44100.0 };

        const LoadedZone* source = inPrevious.find (z.file);
        if (source == nullptr)
            source = inMap.find (z.file);

        // A buffer that is already counted costs nothing more; only one new to this map has to fit
        // in what is left.
        const auto fits = [&] (const LoadedZone* s)
        {
            return counted.count (s->buffer.get()) > 0
                || used + ZoneAudio::bytesFor (s->buffer->getNumChannels(), s->buffer->getNumSamples()) <= budgetBytes;
        };

        if (source != nullptr)
        {
            if (fits (source))
            {
                loaded.buffer = source->buffer;
                loaded.sourceSampleRate = source->sourceSampleRate;
            }
        }
        else
        {
            // Gets only the remaining budget. After a stop the result has no audio, and runJob
            // discards the map.
            auto audio = ZoneAudio::decode (formats, z.file, shouldStop, budgetBytes - used);
            loaded.buffer = std::move (audio.buffer);
            loaded.sourceSampleRate = audio.sampleRate;
        }
        count (loaded.buffer);

        // Fitting needs at least one frame, which decode provides even for an empty file.
        if (loaded.buffer != nullptr)
            fitZoneToAudio (loaded.zone, loaded.buffer->getNumSamples());

        map.zones.push_back (std::move (loaded));
        inMap.add (map.zones.back()); // the zones were reserved: the entry stays put
    }

    return map;
}

} // namespace murmel
