#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace murmel
{

/** The folder takes are saved into: "Murmel MIDI" in the user's music folder.
    Only names it: the folder is made when a take is written into it. */
juce::File takeFolder();

/** "Take " + the local time as "%Y-%m-%d %H-%M-%S" + ".mid". */
juce::String takeFileName (juce::Time when);

/** Writes the sequence as the one track of a Standard MIDI File (format 1) with
    ticksPerQuarter ticks per quarter note. The bytes go to a hidden file beside the
    target that is moved into place once every byte reached the disk, so a failure
    leaves no partial file and an existing file of that name is replaced whole.
    The result's message says what went wrong, for the log of a test. */
juce::Result writeTakeFile (const juce::MidiMessageSequence& track, const juce::File& file,
                            int ticksPerQuarter = 960);

} // namespace murmel
