#include "TakeFile.h"

namespace murmel
{

juce::File takeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Murmel MIDI");
}

juce::String takeFileName (juce::Time when)
{
    return "Take " + when.formatted ("%Y-%m-%d %H-%M-%S") + ".mid";
}

namespace
{

juce::MemoryBlock midiFileBytes (const juce::MidiMessageSequence& track, int ticksPerQuarter)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarter);
    midi.addTrack (track);

    juce::MemoryOutputStream bytes;
    if (! midi.writeTo (bytes, 1))
        return {};
    return bytes.getMemoryBlock();
}

/** The framework's file stream appends to an existing file and reports a short write
    only through its return values, so every step is checked, and the size on disk
    at the end. */
juce::Result writeWhole (const juce::File& file, const juce::MemoryBlock& bytes)
{
    {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return juce::Result::fail ("cannot open " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage());
        auto written = out.write (bytes.getData(), bytes.getSize());
        out.flush();
        if (! written || out.getStatus().failed())
            return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }
    if (file.getSize() != (juce::int64) bytes.getSize())
        return juce::Result::fail ("only " + juce::String (file.getSize()) + " of " + juce::String ((int) bytes.getSize())
                                   + " bytes reached " + file.getFullPathName());
    return juce::Result::ok();
}

} // namespace

juce::Result writeTakeFile (const juce::MidiMessageSequence& track, const juce::File& file, int ticksPerQuarter)
{
    auto bytes = midiFileBytes (track, ticksPerQuarter);
    if (bytes.isEmpty())
        return juce::Result::fail ("the MIDI file could not be made");

    // Deletes the hidden file on every way out, unless it has been moved into place.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    auto written = writeWhole (temporary.getFile(), bytes);
    if (written.failed())
        return written;
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot move the file into place at " + file.getFullPathName());
    return juce::Result::ok();
}

} // namespace murmel
