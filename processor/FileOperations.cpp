// The processor's file operations for the pages: instrument packs, WAV files
// and kept Station sounds. All run on the message thread.

#include "processor/state/MurmelFolder.h"
#include "processor/MurmelProcessor.h"
#include "processor/state/PackReader.h"

#include "sound/files/InstrumentPack.h"
#include "sound/files/StationSound.h"
#include "sound/files/WavWriter.h"

#include <cmath>

namespace murmel
{

juce::Result Processor::exportPack (const juce::File& folder, const juce::String& name)
{
    const auto map = sampler.sharedMap; // keeps the installed map alive while it is read
    // Stands in for the zones when the sampler has no map installed.
    const SampleMap empty;
    const PackContents contents { map != nullptr ? *map : empty, rack.getOrder(), getParameters(), board() };

    juce::String packName;
    // The namespace is spelled out because the plain name would find this member function and hide
    // the free one.
    const auto result = murmel::exportPack (folder, name, contents, packName);
    if (result.wasOk())
        lastPackName = packName;
    return result;
}

juce::Result Processor::openPack (const juce::File& folder)
{
    // Read completely before anything is touched, so a folder that fails leaves the processor
    // unchanged.
    auto pack = readPack (folder);
    if (! pack)
        return juce::Result::fail ("That folder isn't a Murmel pack.");

    // A name the parameter tree doesn't know gives a null parameter and is skipped.
    for (const auto& param : pack->params)
        if (auto* parameter = apvts.getParameter (param.name.toString()))
        {
            // NaN and infinity are dropped here. The host takes normalised values, so an octave of
            // 0 in the range -3 to 3 is sent as 0.5.
            const auto plain = (float) (double) param.value;
            if (std::isfinite (plain))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
        }

    rack.setOrder (pack->fxOrder);

    // A pack without a board keeps the current one; otherwise the old child goes first, so that
    // board() can't find it in place of the new one.
    if (pack->board.isValid())
    {
        if (auto old = board(); old.isValid())
            apvts.state.removeChild (old, nullptr);
        apvts.state.appendChild (pack->board, nullptr);
    }

    lastPackName = pack->name;
    // Comes last because it empties the pack's zone list; the loading itself goes on in the
    // background after this returns.
    setZones (std::move (pack->zones));
    return juce::Result::ok();
}

juce::Result Processor::writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    return murmel::writeWav (file, buffer, rate);
}

juce::Result Processor::addStationSound (const juce::AudioBuffer<float>& buffer, double rate,
                                         const juce::String& name, int32_t note, bool single)
{
    // Works on a copy, so a sound that couldn't be kept leaves the requested list as it was.
    auto zones = requestedZones;
    const auto result = keepStationSound (murmelFolder().getChildFile ("Station Sounds"), buffer, rate, name,
                                          note, single, zones);
    if (result.wasOk())
        setZones (std::move (zones));
    return result;
}

} // namespace murmel
