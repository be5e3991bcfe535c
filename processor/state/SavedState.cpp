#include "processor/MurmelProcessor.h"

#include "processor/FactoryPrograms.h"
#include "params/ParameterIds.h"
#include "processor/state/GuardedParse.h"
#include "processor/state/StoredNumber.h"

namespace murmel
{
namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;

// A saved state nests three elements deep and its zone list three levels; anything
// far deeper comes from a damaged or hostile file and would only exhaust the stack.
constexpr int maxStateDepth = 32;

juce::ValueTree calibrationTree (const std::array<std::atomic<float>, Processor::numCalibrationValues>& values)
{
    juce::ValueTree calib ("CALIB");
    for (size_t i = 0; i < values.size(); ++i)
        calib.setProperty ("c" + juce::String ((int) i), (double) values[i].load(), nullptr);
    return calib;
}

juce::String zonesAsJson (const SampleMap& map)
{
    juce::Array<juce::var> zones;
    for (auto& loaded : map.zones)
        zones.add (loaded.zone.toVar ({}));
    return juce::JSON::toString (juce::var (zones), true);
}

std::vector<SampleZone> zonesFromJson (const juce::String& text)
{
    std::vector<SampleZone> zones;
    auto parsed = parseGuardedJson (text, maxStateDepth);
    if (auto* elements = parsed.getArray())
        for (auto& element : *elements)
            zones.push_back (SampleZone::fromVar (element, {}));
    return zones;
}

/** The framework hands each PARAM's value to its parameter as it stands, and a NaN
    passes the parameter's clamp: a NaN gate leaves the voice engine deaf, a NaN
    delay mix makes every output sample NaN. A stored value that is no finite float
    is replaced by the parameter's default before the tree is handed over. */
void defaultUnusableParameterValues (juce::ValueTree& loaded, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto child : loaded)
        if (child.hasType ("PARAM") && child.hasProperty ("value") && ! storedFloat (child["value"]))
            if (auto* parameter = apvts.getParameter (child["id"].toString()))
                child.setProperty ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
}

/** Checks the block and parses its XML; null when any check fails. */
std::unique_ptr<juce::XmlElement> readStateBlock (const void* data, int size)
{
    if (data == nullptr || size < 9)
        return nullptr;

    auto* bytes = static_cast<const juce::uint8*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return nullptr;

    auto length = (int32_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return nullptr;

    auto available = juce::jmin ((size_t) length, (size_t) size - 8);
    auto* text = reinterpret_cast<const char*> (bytes + 8);
    auto textLength = (size_t) (std::find (text, text + available, '\0') - text);
    return parseGuardedXml (juce::String::fromUTF8 (text, (int) textLength), maxStateDepth);
}
} // namespace

void Processor::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = apvts.copyState();
    state.setProperty ("program", currentProgram, nullptr);

    if (auto oldCalibration = state.getChildWithName ("CALIB"); oldCalibration.isValid())
        state.removeChild (oldCalibration, nullptr);
    state.appendChild (calibrationTree (calibration), nullptr);

    state.setProperty ("map", zonesAsJson (*sampler.sharedMap), nullptr);
    state.setProperty ("fxOrder", rack.getOrder(), nullptr);
    state.setProperty ("pack", lastPackName, nullptr);
    state.setProperty ("ccmap", controllerMapText (ccMap, learnParams), nullptr);

    // The framework's block: magic, text length, single-line XML, a zero byte.
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void Processor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = readStateBlock (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto loaded = juce::ValueTree::fromXml (*xml);
    if (! loaded.isValid() || loaded.getType() != apvts.state.getType())
        return;

    skipMicApply.store (true);
    currentProgram = juce::jlimit (0, numFactoryPrograms - 1, (int) loaded.getProperty ("program", 0));

    if (auto calib = loaded.getChildWithName ("CALIB"); calib.isValid())
        for (size_t i = 0; i < calibration.size(); ++i)
            if (auto* value = calib.getPropertyPointer ("c" + juce::String ((int) i)))
                calibration[i].store (storedFloat (*value).value_or (CalibrationLayout::builtIn[i]));

    rack.setOrder (loaded.getProperty ("fxOrder", juce::String()).toString());
    lastPackName = loaded.getProperty ("pack", juce::String()).toString();
    auto zones = zonesFromJson (loaded.getProperty ("map", "[]").toString());

    defaultUnusableParameterValues (loaded, apvts);
    apvts.replaceState (loaded);
    micSlot.store ((int) apvts.getRawParameterValue (ids::mic)->load());

    if (auto b = board(); ! b.isValid() || b.getNumChildren() == 0)
        resetBoard();

    if (loaded.hasProperty ("ccmap"))
    {
        parseControllerMapText (loaded["ccmap"].toString(), ccMap, learnParams);
        ccMapChanged.store (true);
    }
    else
    {
        defaultCCMap();
    }

    // Loading the samples waits for the message loop, so the holder's start-up
    // (restore, then prepare and play) is not held up; the token keeps a reload
    // from reaching a processor that is gone by then.
    juce::MessageManager::callAsync ([this, zones = std::move (zones), token = alive]() mutable
    {
        if (token->load())
            setZones (std::move (zones));
    });
}

} // namespace murmel
