/*
 * Saves a sound as a WAV file under a free name and describes it as a sampler zone.
 * keepStationSound joins the steps: it creates the folder, has the file chosen, writes it, and
 * adds the zone only once the write has succeeded.
 */
#include "sound/files/StationSound.h"

#include "sound/files/FileNames.h"
#include "sound/files/WavWriter.h"

namespace murmel
{

juce::File stationSoundFile (const juce::File& folder, const juce::String& name)
{
    auto clean = cleanFileName (name, 128);
    // With an empty name the file would be called just ".wav".
    if (clean.isEmpty())
        clean = "Sound";
    return folder.getNonexistentChildFile (clean, ".wav", false);
}

SampleZone stationSoundZone (const juce::File& file, int32_t note, bool single)
{
    SampleZone zone;
    zone.file = file.getFullPathName();
    zone.root = juce::jlimit (0, 127, note);
    // The range is cut at the ends of the keyboard, not shifted: note 3 gives keys 0 to 9, and
    // note 125 gives 119 to 127.
    zone.lowKey = single ? zone.root : juce::jmax (zone.root - 6, 0);
    zone.highKey = single ? zone.root : juce::jmin (zone.root + 6, 127);
    zone.mode = single ? PlayMode::oneShot : PlayMode::sustain;
    zone.lowVel = 1;
    zone.highVel = 127;
    zone.start = zone.end = zone.loopStart = zone.loopEnd = zone.crossfade = 0;
    zone.release = false;
    zone.gain = zone.tune = zone.pan = 0.0f;
    return zone;
}

juce::Result keepStationSound (const juce::File& folder, const juce::AudioBuffer<float>& buffer, double sampleRate,
                               const juce::String& name, int32_t note, bool single,
                               std::vector<SampleZone>& zones)
{
    folder.createDirectory();
    const auto file = stationSoundFile (folder, name);
    const auto written = writeWav (file, buffer, sampleRate);
    if (written.failed())
        return written;
    zones.push_back (stationSoundZone (file, note, single));
    return juce::Result::ok();
}

} // namespace murmel
