#include "processor/state/Backup.h"

#include "sound/files/WholeFileWrite.h"

#include <cerrno>

#include <unistd.h>

namespace murmel
{

namespace
{
// Far more backups than anyone keeps; a bound so that a folder we cannot write to
// does not keep us trying names.
constexpr int mostBackups = 10000;

/** Links contents to target unless target exists: the system refuses an existing
    name in the same step, so no other writer can slip in between a check and the link. */
enum class Linked { done, taken, impossible };

Linked linkTo (const juce::File& contents, const juce::File& target)
{
    if (::link (contents.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return Linked::done;
    return errno == EEXIST ? Linked::taken : Linked::impossible;
}

/** Where links cannot be made (some file systems have none): a whole copy beside the
    target first, then linked into place as above, or as a last resort renamed to a
    name just seen free. */
juce::File copyToFreeBackup (const juce::File& file)
{
    juce::TemporaryFile copy (file, juce::TemporaryFile::useHiddenFile);
    if (! copyWholeFile (file, copy.getFile()))
        return {};

    for (int n = 1; n <= mostBackups; ++n)
    {
        const auto target = backupFileFor (file, n);
        const auto linked = linkTo (copy.getFile(), target);
        if (linked == Linked::done)
            return target;
        if (linked == Linked::impossible && ! target.exists())
            return copy.getFile().moveFileTo (target) ? target : juce::File();
    }
    return {};
}
} // namespace

juce::File backupFileFor (const juce::File& file, int n)
{
    const auto name = file.getFileName();
    return file.getSiblingFile (n <= 1 ? name + ".bak" : name + "(" + juce::String (n) + ").bak");
}

juce::File keepBackup (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    for (int n = 1; n <= mostBackups; ++n)
    {
        const auto target = backupFileFor (file, n);
        switch (linkTo (file, target))
        {
            case Linked::done: return target;
            case Linked::taken: continue;
            case Linked::impossible: return copyToFreeBackup (file);
        }
    }
    return {};
}

juce::File moveToBackup (const juce::File& file)
{
    auto backup = keepBackup (file);
    if (backup == juce::File())
        return {};
    if (! file.deleteFile())
    {
        backup.deleteFile();
        return {};
    }
    return backup;
}

} // namespace murmel
