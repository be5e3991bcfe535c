#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <sys/stat.h>

namespace murmel
{

/** The framework writes the settings file itself, whole into a temporary file that it
    then moves over the old one, but it takes a short write for a done one: on a full
    disk it moves a cut-short file over a good one and calls the save a success. So
    the last file seen good is kept as a second link to its contents beside it
    (lastGoodFileFor; a link takes no room on a full disk), and each file the framework
    writes is checked after it: one that reads back as written becomes the last good
    one, one that does not is replaced by the last good one with a move (which needs no
    room either), and the settings are marked as still to be saved. */
class LastGoodSettings
{
public:
    /** Run before the framework reads the settings file, in place of
        keepUnreadableSettingsAside (and false as it is). When the unreadable file it
        keeps aside is not the last good one, a run ended between a save and its check
        (killed, or the machine stopped): the last good file goes back in its place. */
    static bool prepare (const juce::File& settingsFile);

    /** Takes the settings file as the framework has just read it as the last good one. */
    explicit LastGoodSettings (juce::PropertiesFile& settings);

    /** Looks at the settings file after the framework may have saved it (its timer's
        save, or the one at shutdown); does nothing while the file is the last good one. */
    void check();

    /** Where the last good file is kept: a hidden name beside the settings file. */
    static juce::File lastGoodFileFor (const juce::File& settingsFile);

private:
    /** What tells one file written at this name from the next: the framework moves a
        new file into place at every save, and the times tell apart a new file that
        happens to get the number of one since deleted. */
    struct Identity
    {
        dev_t device {};
        ino_t inode {};
        off_t size {};
        timespec modified {}, changed {};

        bool operator== (const Identity&) const;
    };
    static Identity identityOf (const juce::File&);

    bool readsBackAsWritten() const;
    void keepAsLastGood();
    void putBackLastGood();

    juce::PropertiesFile& settings;
    const juce::File file, lastGood;
    /** The file last checked (and so the last good one, or none). */
    Identity checked;

    JUCE_DECLARE_NON_COPYABLE (LastGoodSettings)
};

} // namespace murmel
