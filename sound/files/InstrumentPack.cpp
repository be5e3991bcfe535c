#include "sound/files/InstrumentPack.h"

#include "sound/files/FileNames.h"
#include "sound/files/WholeFileWrite.h"

#include "params/ParameterIds.h"

namespace murmel
{

bool isDeviceBound (const juce::String& id)
{
    return id == ids::mic || id == ids::input || id == ids::gate || id == ids::hp || id == ids::port;
}

namespace
{

/** The n-th name the framework's bracketed numbering gives for a file name:
    "x.wav", "x(2).wav", "x(3).wav"...; a name already ending in a bracketed
    number continues from it. */
struct SampleNames
{
    explicit SampleNames (const juce::File& source)
        : stem (source.getFileNameWithoutExtension()), extension (source.getFileExtension()),
          original (source.getFileName())
    {
        const auto open = stem.lastIndexOfChar ('('), close = stem.lastIndexOfChar (')');
        if (stem.trim().endsWithChar (')') && open > 0 && close > open
            && stem.substring (open + 1, close).containsOnly ("0123456789"))
        {
            number = stem.substring (open + 1, close).getIntValue();
            stem = stem.substring (0, open);
        }
    }

    juce::String next()
    {
        if (first)
        {
            first = false;
            return original;
        }
        return stem + "(" + juce::String (++number) + ")" + extension;
    }

    juce::String stem, extension, original;
    int number = 1;
    bool first = true;
};

/** Where a source goes in the samples folder: an existing copy with the same
    contents is reused (so re-exporting adds nothing), otherwise the first free
    name. Files of equal size but other contents are different samples. */
juce::File chooseTarget (const juce::File& samples, const juce::File& source)
{
    SampleNames names (source);
    for (;;)
    {
        const auto candidate = samples.getChildFile (names.next());
        if (! candidate.exists())
            return candidate;
        if (candidate.existsAsFile() && candidate.hasIdenticalContentTo (source))
            return candidate;
    }
}

juce::Result copySample (const LoadedZone& loaded, const juce::File& packFolder, const juce::File& samples,
                         juce::Array<juce::var>& zones)
{
    const juce::File source (juce::File::isAbsolutePath (loaded.zone.file) ? juce::File (loaded.zone.file)
                                                                          : juce::File());
    // Only audio that actually decoded is copied: a zone naming some other file
    // (a state or pack file can name anything) must not put it into a pack that
    // is about to be shared.
    if (source == juce::File() || ! source.existsAsFile() || loaded.buffer == nullptr)
        return juce::Result::fail ("A sample is missing: "
                                   + (source != juce::File() ? source.getFileName()
                                                             : loaded.zone.file.fromLastOccurrenceOf ("/", false, false)));

    // A copy is made whole beside its name first: a sample cut short by a full disk
    // must not sit in the pack under the source's name.
    const auto target = chooseTarget (samples, source);
    if (! target.exists() && ! copyWholeFile (source, target))
        return juce::Result::fail ("Couldn't copy " + source.getFileName());

    auto zone = loaded.zone;
    zone.file = target.getFullPathName();
    zones.add (zone.toVar (packFolder));
    return juce::Result::ok();
}

juce::var parameterValues (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    auto* values = new juce::DynamicObject();
    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || isDeviceBound (ranged->getParameterID()))
            continue;
        const auto plain = ranged->convertFrom0to1 (ranged->getValue());
        const bool whole = dynamic_cast<juce::AudioParameterFloat*> (ranged) == nullptr;
        values->setProperty (ranged->getParameterID(), whole ? juce::var (juce::roundToInt (plain))
                                                             : juce::var ((double) plain));
    }
    return values;
}
} // namespace

juce::Result exportPack (const juce::File& folder, const juce::String& name, const PackContents& contents,
                         juce::String& packName)
{
    const auto cleanName = cleanFileName (name, 60);
    if (cleanName.isEmpty())
        return juce::Result::fail ("Give the instrument a name first.");

    const auto packFolder = folder.getChildFile (cleanName + ".murmel");
    const auto samples = packFolder.getChildFile ("samples");
    if (! samples.createDirectory().wasOk() || ! samples.isDirectory())
        return juce::Result::fail ("Couldn't create " + packFolder.getFileName() + " there.");

    juce::Array<juce::var> zones;
    for (const auto& loaded : contents.map.zones)
    {
        const auto copied = copySample (loaded, packFolder, samples, zones);
        if (copied.failed())
            return copied;
    }

    auto* pack = new juce::DynamicObject();
    pack->setProperty ("format", "murmel-pack");
    pack->setProperty ("version", 1);
    pack->setProperty ("name", cleanName);
    pack->setProperty ("zones", zones);
    pack->setProperty ("fxOrder", contents.fxOrder);
    pack->setProperty ("params", parameterValues (contents.parameters));
    if (contents.board.isValid())
        pack->setProperty ("board", contents.board.toXmlString (juce::XmlElement::TextFormat().singleLine()));

    // Written whole or not at all: a pack.json cut short would lose an earlier pack.
    const auto text = juce::JSON::toString (juce::var (pack), false);
    const auto written = writeWholeFile (packFolder.getChildFile ("pack.json"), [&text] (juce::OutputStream& out) {
        return out.writeText (text, false, false, "\r\n");
    });
    if (! written)
        return juce::Result::fail ("Couldn't write pack.json");

    packName = cleanName;
    return juce::Result::ok();
}

} // namespace murmel
