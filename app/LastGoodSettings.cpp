#include "LastGoodSettings.h"

#include "UnreadableSettings.h"

#include "processor/state/GuardedParse.h"
#include "sound/files/WholeFileWrite.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace murmel
{
namespace
{
bool sameTime (const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

/** What the framework's own parser makes of the text, as its save and its reader see
    it, once the guard has measured the text. */
std::unique_ptr<juce::XmlElement> asTheFrameworkReads (const juce::String& text)
{
    return xmlSafeToParse (text, maxSettingsDepth) ? juce::parseXML (text) : nullptr;
}

/** A value as the framework's save stores it and its reader then returns it: text
    that parses as XML goes into the file as an element and comes back written on one
    line. */
juce::String asReadBack (const juce::String& value)
{
    if (! beginsWithMarkup (value))
        return value;
    if (auto xml = asTheFrameworkReads (value))
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return value;
}

/** The values of a settings document, as the framework's reader takes them. */
juce::StringPairArray valuesOf (const juce::XmlElement& document)
{
    juce::StringPairArray values (false);
    for (auto* value : document.getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = value->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        auto* element = value->getFirstChildElement();
        values.set (name, element != nullptr
                              ? element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                              : value->getStringAttribute ("val"));
    }
    return values;
}
} // namespace

LastGoodSettings::Identity LastGoodSettings::identityOf (const juce::File& f)
{
    struct stat info {};
    if (::stat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return {};
    return { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
}

bool LastGoodSettings::Identity::operator== (const Identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size && sameTime (modified, other.modified)
        && sameTime (changed, other.changed);
}

juce::File LastGoodSettings::lastGoodFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".good");
}

bool LastGoodSettings::prepare (const juce::File& settingsFile)
{
    const auto before = identityOf (settingsFile);
    const auto lastGood = lastGoodFileFor (settingsFile);
    const auto kept = identityOf (lastGood);
    const bool lastGoodIsAnother = kept.inode != ino_t {} && (kept.device != before.device || kept.inode != before.inode);

    if (! keepUnreadableSettingsAside (settingsFile))
        return false;

    const bool keptAside = before.inode != ino_t {} && ! settingsFile.exists();
    if (keptAside && lastGoodIsAnother
        && std::rename (lastGood.getFullPathName().toRawUTF8(), settingsFile.getFullPathName().toRawUTF8()) == 0)
        return keepUnreadableSettingsAside (settingsFile);
    return true;
}

LastGoodSettings::LastGoodSettings (juce::PropertiesFile& settingsToWatch)
    : settings (settingsToWatch),
      file (settingsToWatch.getFile()),
      lastGood (lastGoodFileFor (file))
{
    // A last good file left by a run that ended early belongs to no file read now.
    if (file.existsAsFile())
        keepAsLastGood();
    else
        lastGood.deleteFile();
}

void LastGoodSettings::check()
{
    if (! file.existsAsFile() || identityOf (file) == checked)
        return;

    if (readsBackAsWritten())
    {
        keepAsLastGood();
        return;
    }
    putBackLastGood();
    settings.setNeedsToBeSaved (true);
}

bool LastGoodSettings::readsBackAsWritten() const
{
    const auto written = asTheFrameworkReads (file.loadFileAsString());
    if (written == nullptr || ! written->hasTagName ("PROPERTIES"))
        return false;

    // Changed since the save: the values are compared at the next save, and a file
    // that parses whole was not cut short.
    const juce::ScopedLock lock (settings.getLock());
    if (settings.needsToBeSaved())
        return true;

    const auto& inMemory = settings.getAllProperties();
    const auto inFile = valuesOf (*written);
    if (inFile.size() != inMemory.size())
        return false;
    for (int i = 0; i < inMemory.size(); ++i)
    {
        const auto& key = inMemory.getAllKeys()[i];
        if (! inFile.containsKey (key) || inFile[key] != asReadBack (inMemory.getAllValues()[i]))
            return false;
    }
    return true;
}

void LastGoodSettings::keepAsLastGood()
{
    // Until the new link exists the settings file itself is the one good copy.
    lastGood.deleteFile();
    if (::link (file.getFullPathName().toRawUTF8(), lastGood.getFullPathName().toRawUTF8()) != 0)
    {
        // A disk without links: a copy, checked to its last byte.
        if (! copyWholeFile (file, lastGood))
            lastGood.deleteFile();
    }
    // Taken after the link, which changes the file's own record.
    checked = identityOf (file);
}

void LastGoodSettings::putBackLastGood()
{
    if (lastGood.existsAsFile()
        && std::rename (lastGood.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
    {
        keepAsLastGood();
        return;
    }
    // Nothing good to put back (the first save of a first run): no file starts the
    // next run as the defaults do, without a damaged file to keep aside.
    file.deleteFile();
    checked = {};
}

} // namespace murmel
