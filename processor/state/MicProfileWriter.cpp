#include "processor/state/MicProfileWriter.h"

#include "processor/state/GuardedParse.h"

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

    if (! file.copyFileTo (file.getSiblingFile (file.getFileName() + ".bak")))
        return nullptr;
    return new juce::DynamicObject();
}

bool writeWhole (const juce::File& file, const juce::String& text)
{
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto bytes = text.toUTF8();
    const auto size = (juce::int64) bytes.sizeInBytes() - 1;
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (bytes.getAddress(), (size_t) size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A write cut short by a full disk or a file size limit is not an error of the
    // stream, only a shorter file.
    return temporary.getFile().getSize() == size && temporary.overwriteTargetFileWithTemporary();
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
    if (! writeWhole (file, juce::JSON::toString (juce::var (slots.get()))))
        return juce::Result::fail (saveFailedText);
    return juce::Result::ok();
}

} // namespace murmel
