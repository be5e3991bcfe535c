#include "processor/state/MicProfileWriter.h"

#include "processor/state/Backup.h"
#include "processor/state/GuardedParse.h"

#include "sound/files/WholeFileWrite.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace murmel
{

namespace
{
// As deep as the reader allows.
constexpr int maxJsonDepth = 32;
constexpr auto saveFailedText = "Couldn't save the mic profile.";

juce::var profileObject (const MicProfile& profile)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("gate", (double) profile.gate);
    object->setProperty ("hp", (double) profile.hp);
    object->setProperty ("input", (int) profile.input);
    object->setProperty ("f1", floatsToVar (profile.f1.data(), (int) profile.f1.size()));
    object->setProperty ("f2", floatsToVar (profile.f2.data(), (int) profile.f2.size()));
    object->setProperty ("low", floatsToVar (profile.low.data(), (int) profile.low.size()));
    object->setProperty ("high", floatsToVar (profile.high.data(), (int) profile.high.size()));
    object->setProperty ("calibrated", profile.calibrated);
    object->setProperty ("when", profile.when);
    return juce::var (object);
}

/** The slots stored so far: an empty object for a missing or empty file. An unreadable
    file is kept under the first free backup name first (an earlier backup may be the
    only copy of an earlier profile), so replacing it loses nothing the user could
    still recover; null when even that fails. */
juce::DynamicObject::Ptr storedSlots (const juce::File& file)
{
    if (! file.exists() || (file.existsAsFile() && file.getSize() == 0))
        return new juce::DynamicObject();

    const auto root = parseGuardedJson (file.loadFileAsString(), maxJsonDepth);
    if (auto* slots = root.getDynamicObject())
        return slots;

    if (keepBackup (file) == juce::File())
        return nullptr;
    return new juce::DynamicObject();
}

// The framework's JSON writer has no form for a number that is not finite (1e999 in a
// file reads as an infinity) and writes null, which reads back as 0: a slot whose gate
// read as its built-in value would come back at 0 dB. So before the file is written
// again, each such number becomes what the reader made of it, and every slot reads as
// it did.

bool isNonFinite (const juce::var& value)
{
    return value.isDouble() && ! std::isfinite ((double) value);
}

/** The slot a key of the file is read as: only the slot number's own decimal form is
    ever looked up. */
std::optional<int32_t> slotOfKey (const juce::String& key)
{
    if (key.isEmpty() || key.length() > 11 || ! key.containsOnly ("-0123456789"))
        return std::nullopt;
    const auto number = key.getLargeIntValue();
    if (number < INT32_MIN || number > INT32_MAX || juce::String (number) != key)
        return std::nullopt;
    return (int32_t) number;
}

void elementsAsRead (const juce::var& stored, const float* read, int n)
{
    if (auto* array = stored.getArray())
        for (int i = 0; i < juce::jmin (array->size(), n); ++i)
            if (isNonFinite (array->getReference (i)))
                array->set (i, (double) read[i]);
}

void slotAsRead (int32_t slot, juce::DynamicObject& fields)
{
    const auto read = micProfileFrom (slot, juce::var (&fields));
    const auto asRead = [&fields] (const char* key, const juce::var& value) {
        if (isNonFinite (fields.getProperty (key)))
            fields.setProperty (key, value);
    };
    asRead ("gate", (double) read.gate);
    asRead ("hp", (double) read.hp);
    asRead ("input", (int) read.input);
    asRead ("calibrated", read.calibrated);
    asRead ("when", read.when);
    elementsAsRead (fields.getProperty ("f1"), read.f1.data(), (int) read.f1.size());
    elementsAsRead (fields.getProperty ("f2"), read.f2.data(), (int) read.f2.size());
    elementsAsRead (fields.getProperty ("low"), read.low.data(), (int) read.low.size());
    elementsAsRead (fields.getProperty ("high"), read.high.data(), (int) read.high.size());
}

void unreadAsFinite (juce::DynamicObject&);

/** What no reader looks at (other keys, array elements past those read) only has to
    stay a number: an infinity becomes the largest round number of its sign. */
void unreadAsFinite (juce::var& value)
{
    if (isNonFinite (value))
        value = std::copysign (1.0e308, (double) value);
    else if (auto* array = value.getArray())
        for (auto& element : *array)
            unreadAsFinite (element);
    else if (auto* object = value.getDynamicObject())
        unreadAsFinite (*object);
}

void unreadAsFinite (juce::DynamicObject& object)
{
    auto& properties = object.getProperties();
    for (int i = 0; i < properties.size(); ++i)
        unreadAsFinite (*properties.getVarPointerAt (i));
}

void writableAsRead (juce::DynamicObject& slots)
{
    for (auto& property : slots.getProperties())
        if (auto slot = slotOfKey (property.name.toString()))
            if (auto* fields = property.value.getDynamicObject())
                slotAsRead (*slot, *fields);
    unreadAsFinite (slots);
}
} // namespace

juce::String micProfileWhen (juce::Time time)
{
    return time.toISO8601 (false);
}

juce::Result saveMicProfile (int32_t slot, const MicProfile& profile)
{
    const auto file = micProfileFile();
    auto slots = storedSlots (file);
    if (slots == nullptr)
        return juce::Result::fail (saveFailedText);

    slots->setProperty (juce::Identifier (juce::String (slot)), profileObject (profile));
    writableAsRead (*slots);

    // The framework's multi-line form ends its lines with CR LF on every platform.
    const auto text = juce::JSON::toString (juce::var (slots.get()));
    const auto written = writeWholeFile (file, [&text] (juce::OutputStream& out) {
        return out.writeText (text, false, false, nullptr);
    });
    if (! written)
        return juce::Result::fail (saveFailedText);
    return juce::Result::ok();
}

} // namespace murmel
