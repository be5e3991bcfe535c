#include "processor/state/MicProfileWriter.h"

#include "processor/state/Backup.h"
#include "processor/state/GuardedParse.h"

#include "sound/files/WholeFileWrite.h"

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
    file is copied aside first, so replacing it loses nothing the user could still
    recover; null when even that fails. */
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
