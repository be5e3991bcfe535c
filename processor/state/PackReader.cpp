#include "processor/state/PackReader.h"

#include "processor/state/GuardedParse.h"
#include "sound/files/InstrumentPack.h"

#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murmel
{
namespace
{
// A pack nests a few levels deep (zones in an array, a board of items); anything
// far deeper comes from a damaged or hostile file and would exhaust the stack.
constexpr int maxPackDepth = 32;

/** The file's bytes when it is a regular file of at most maxBytes. Opened without
    blocking, so a FIFO or a device put there (or linked to) cannot hang the page,
    and checked on the opened descriptor, so it cannot be swapped in between. */
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};

    std::optional<juce::MemoryBlock> result;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxBytes)
    {
        juce::MemoryBlock data ((size_t) info.st_size);
        size_t done = 0;
        while (done < data.getSize())
        {
            const auto got = ::read (fd, static_cast<char*> (data.getData()) + done, data.getSize() - done);
            if (got <= 0)
                break;
            done += (size_t) got;
        }
        data.setSize (done);
        result = std::move (data);
    }
    ::close (fd);
    return result;
}

std::optional<juce::String> realPath (const juce::String& path)
{
    char resolved[PATH_MAX];
    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
        return {};
    return juce::String::fromUTF8 (resolved);
}

/** The file's path with every link followed; the part that does not exist is
    appended as it stands (the framework has already folded any ".." in it). */
std::optional<juce::String> resolvedPath (const juce::File& file)
{
    juce::String missing;
    for (auto f = file;; f = f.getParentDirectory())
    {
        if (auto real = realPath (f.getFullPathName()))
            return missing.isEmpty() ? *real : juce::File (*real).getChildFile (missing).getFullPathName();

        if (f.isRoot() || f.getParentDirectory() == f)
            return {};
        missing = missing.isEmpty() ? f.getFileName() : f.getFileName() + "/" + missing;
    }
}

juce::ValueTree boardFrom (const juce::String& text)
{
    if (text.isEmpty())
        return {};

    auto xml = parseGuardedXml (text, maxPackDepth);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("BOARD"))
        return {};

    // The tree is looked up as "BOARD" exactly, so a board written "board" is
    // given that type, or it would be stored and never found again.
    auto parsed = juce::ValueTree::fromXml (*xml);
    juce::ValueTree board ("BOARD");
    board.copyPropertiesAndChildrenFrom (parsed, nullptr);
    return board;
}

juce::NamedValueSet instrumentParams (const juce::var& params)
{
    juce::NamedValueSet values;
    if (auto* object = params.getDynamicObject())
        for (const auto& property : object->getProperties())
            if (! isDeviceBound (property.name.toString()))
                values.set (property.name, property.value);
    return values;
}
} // namespace

bool liesInside (const juce::File& file, const juce::File& folder)
{
    const auto realFolder = realPath (folder.getFullPathName());
    const auto realFile = resolvedPath (file);
    return realFolder && realFile && juce::File (*realFile).isAChildOf (juce::File (*realFolder));
}

std::optional<OpenedPack> readPack (const juce::File& folder)
{
    const auto bytes = readRegularFile (folder.getChildFile ("pack.json"), maxPackFileBytes);
    if (! bytes)
        return {};

    const auto pack = parseGuardedJson (juce::String::fromUTF8 (static_cast<const char*> (bytes->getData()),
                                                                (int) bytes->getSize()),
                                        maxPackDepth);
    if (pack["format"].toString() != "murmel-pack")
        return {};

    OpenedPack opened;
    if (auto* zones = pack["zones"].getArray())
        for (const auto& element : *zones)
        {
            auto zone = SampleZone::fromVar (element, folder);
            if (liesInside (juce::File (zone.file), folder))
                opened.zones.push_back (std::move (zone));
        }

    opened.params = instrumentParams (pack["params"]);
    opened.fxOrder = pack["fxOrder"].toString();
    opened.board = boardFrom (pack["board"].toString());
    opened.name = pack["name"].toString();
    return opened;
}

} // namespace murmel
