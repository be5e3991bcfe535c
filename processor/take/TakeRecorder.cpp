#include "TakeRecorder.h"

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/take/CleanTake.h"
#include "processor/take/TakeFile.h"

#include <cmath>

namespace murmel
{

void startTake (Processor& processor, std::vector<RecEvent>& take)
{
    take.clear();

    // The page is the ring's only reader: moving the read position up to the write
    // position it sees discards the old events without touching the writer's side.
    processor.takeFifo.discard();

    // The clock first: a block that sees the flag set then stamps from the new clock.
    processor.takeClock.store (0);
    processor.takeRecording.store (true);
}

void stopTake (Processor& processor, std::vector<RecEvent>& take)
{
    processor.takeRecording.store (false);
    processor.drainRecording (take);
}

TakeSettings takeSettings (Processor& processor)
{
    // The parameters' own values rather than the audio thread's per-block copies of
    // them: those are plain fields that the audio thread writes while this runs.
    auto raw = [&] (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); };

    TakeSettings settings;
    auto quantise = (int) raw (ids::takeQuant);
    settings.division = quantise <= 0 ? 0 : 4 << quantise;
    auto window = raw (ids::response) > 0.5f ? 256.0 : 512.0;
    settings.latency = window / processor.noteEngine.analysisRate;
    settings.ghostMs = raw (ids::ghost);
    auto bpm = processor.hostBpm.load();
    settings.bpm = std::isfinite (bpm) && bpm >= 20.0 ? std::min (bpm, 999.0) : 120.0;
    return settings;
}

SavedTake saveTake (const std::vector<RecEvent>& take, const TakeSettings& settings, const juce::File& folder,
                    juce::Time now)
{
    if (take.empty())
        return { "Record a take first (REC, sing, STOP).", {} };

    CleanStats stats;
    auto track = cleanTake (take, settings.latency, settings.ghostMs, settings.division, settings.bpm, stats, 960);

    // Made only now that there is a file to write, so a press without a take leaves
    // the user's home as it was. A folder that cannot be made shows as a file that
    // cannot be written.
    folder.createDirectory();
    auto file = folder.getChildFile (takeFileName (now));
    if (writeTakeFile (track, file, 960).failed())
        return { "Couldn't save to Music/Murmel MIDI.", {} };

    return { "Saved " + juce::String (stats.keptNotes) + " notes (" + juce::String (stats.ghostNotes)
                 + " ghost notes removed). Drag it into your DAW.",
             file };
}

} // namespace murmel
