// The processor's file operations for the pages: instrument packs, WAV files
// and kept Station sounds. All run on the message thread.

#include "processor/state/MurmelFolder.h"
#include "processor/MurmelProcessor.h"

#include "sound/files/InstrumentPack.h"
#include "sound/files/StationSound.h"
#include "sound/files/WavWriter.h"

namespace murmel
{

juce::Result Processor::exportPack (const juce::File& folder, const juce::String& name)
{
    const auto map = sampler.sharedMap; // keeps the installed map alive while it is read
    const SampleMap empty;
    const PackContents contents { map != nullptr ? *map : empty, rack.getOrder(), getParameters(), board() };

    juce::String packName;
    const auto result = murmel::exportPack (folder, name, contents, packName);
    if (result.wasOk())
        lastPackName = packName;
    return result;
}

juce::Result Processor::writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    return murmel::writeWav (file, buffer, rate);
}

juce::Result Processor::addStationSound (const juce::AudioBuffer<float>& buffer, double rate,
                                         const juce::String& name, int32_t note, bool single)
{
    auto zones = requestedZones;
    const auto result = keepStationSound (murmelFolder().getChildFile ("Station Sounds"), buffer, rate, name,
                                          note, single, zones);
    if (result.wasOk())
        setZones (std::move (zones));
    return result;
}

} // namespace murmel
