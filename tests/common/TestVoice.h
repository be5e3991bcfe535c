#pragma once

#include <cstdint>
#include <vector>

namespace murmel::test
{

/** One sung note of a test melody: its pitch in Hz, how long it is held, and
    the silence after it (0 sings straight on into the next note). */
struct SungNote
{
    double hz = 220.0;
    double seconds = 0.4;
    double gapAfter = 0.15;
};

/** How the test voice sings. The defaults sound like a plain "ah". */
struct TestVoiceStyle
{
    double sampleRate = 48000.0;
    double level = 0.25;            // peak of the voiced part, linear
    double vibratoCents = 30.0;     // depth either side of the note
    double vibratoHz = 5.5;
    double formant1Hz = 750.0, formant1Width = 250.0;
    double formant2Hz = 1200.0, formant2Width = 300.0;
    double breathLevel = 0.02;      // noise relative to the voiced level
    double attackSeconds = 0.025;
    double releaseSeconds = 0.03;
    double leadInSeconds = 0.2;     // silence before the first note
    double tailSeconds = 0.3;       // silence after the last note
    double glideSeconds = 0.03;     // pitch move into a note sung without a gap
    uint32_t seed = 1;
};

/** Where each note of a rendered melody starts, in samples. */
struct TestVoiceTake
{
    std::vector<float> samples;
    std::vector<int64_t> noteStarts;
};

/** Renders a sung-like voice for a melody: a band-limited glottal pulse train
    with vibrato, shaped by two formants, with breath noise and soft attacks. */
TestVoiceTake renderTestVoice (const std::vector<SungNote>& melody, const TestVoiceStyle& style = {});

/** The frequency of a MIDI note for a given A4 tuning. */
double hzOfNote (double note, double a4);

} // namespace murmel::test
