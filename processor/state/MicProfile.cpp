#include "processor/state/MicProfile.h"
#include "processor/state/GuardedParse.h"
#include "processor/state/MurmelFolder.h"
#include "processor/state/StoredNumber.h"

namespace murmel
{

namespace
{
// Deeper nesting than any profile file has would only let a damaged or hostile
// file exhaust the stack of the recursive JSON parser.
constexpr int maxJsonDepth = 32;

juce::var readProfileFile()
{
    const auto text = micProfileFile().loadFileAsString();
    if (text.isEmpty())
        return {};
    return parseGuardedJson (text, maxJsonDepth);
}
} // namespace

const juce::StringArray& micProfileNames()
{
    static const juce::StringArray names { "Generic", "M-Audio AIR series", "Focusrite Scarlett", "My Taste Test" };
    return names;
}

MicProfile defaultMicProfile (int32_t slot)
{
    MicProfile profile;
    if (slot == 1 || slot == 2)
    {
        profile.gate = -50.0f;
        profile.hp = 90.0f;
        profile.input = 1;
    }
    return profile;
}

juce::File micProfileFile()
{
    return murmelFolder().getChildFile ("mic-profiles.json");
}

MicProfile loadMicProfile (int32_t slot)
{
    return micProfileFrom (slot, readProfileFile().getProperty (juce::Identifier (juce::String (slot)), {}));
}

MicProfile micProfileFrom (int32_t slot, const juce::var& stored)
{
    auto profile = defaultMicProfile (slot);
    auto* fields = stored.getDynamicObject();
    if (fields == nullptr)
        return profile;

    // A key missing from a saved profile reads as 0, as the framework converts it; a
    // number no float (or, for the input, no int32) can hold keeps the built-in value.
    profile.gate = storedFloat (fields->getProperty ("gate")).value_or (profile.gate);
    profile.hp = storedFloat (fields->getProperty ("hp")).value_or (profile.hp);
    profile.input = storedInt (fields->getProperty ("input")).value_or (profile.input);
    varToFloats (fields->getProperty ("f1"), profile.f1.data(), (int) profile.f1.size());
    varToFloats (fields->getProperty ("f2"), profile.f2.data(), (int) profile.f2.size());
    varToFloats (fields->getProperty ("low"), profile.low.data(), (int) profile.low.size());
    varToFloats (fields->getProperty ("high"), profile.high.data(), (int) profile.high.size());
    profile.calibrated = (bool) fields->getProperty ("calibrated");
    profile.when = fields->getProperty ("when").toString();
    return profile;
}

void varToFloats (const juce::var& value, float* destination, int n)
{
    const auto* array = value.getArray();
    if (array == nullptr)
        return;

    // A number no float can hold is skipped like a missing one: an infinite formant
    // would be applied as calibration and saved with the state.
    for (int i = 0; i < juce::jmin (array->size(), n); ++i)
        if (auto number = storedFloat (array->getReference (i)))
            destination[i] = *number;
}

juce::var floatsToVar (const float* values, int n)
{
    juce::Array<juce::var> array;
    for (int i = 0; i < n; ++i)
        array.add ((double) values[i]);
    return array;
}

} // namespace murmel
