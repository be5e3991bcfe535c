/*
 * Builds the complete parameter list that the processor hands to its parameter tree. Small helpers
 * wrap JUCE's choice, integer and switch parameters, a local lambda in layout does the same for
 * floats, and layout then adds them one after another. The order of those calls is the order in
 * which the processor lists them, which also sets the order of the saved children and the indices
 * in learnParams. Choices are stored by position, so the order of their texts matters as much as
 * the ids.
 */
#include "processor/ParameterLayout.h"

#include "params/ParameterIds.h"

#include "processor/state/MicProfile.h"
#include "theory/NoteNames.h"
#include "processor/voice/Resonance.h"
#include "theory/Scales.h"
#include "sound/fx/FxModule.h"
#include "sound/synth/PresetBank.h"

namespace murmel
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The 1 is JUCE's version hint, which Audio Unit builds use to keep parameter order stable when
// later parameters are added with a higher hint.
juce::ParameterID idOf (const juce::String& id) { return { id, 1 }; }

// Takes a pointer and a count, so tables of different lengths can share it; the pointer has to
// cover count valid strings.
juce::StringArray toStringArray (const char* const* first, size_t count)
{
    juce::StringArray result;
    for (size_t i = 0; i < count; ++i)
        result.add (first[i]);
    return result;
}

// Keeps the order of scales(), so a choice index is also the position of that scale in the table.
juce::StringArray scaleNames()
{
    juce::StringArray names;
    for (auto& s : scales())
        names.add (s.name);
    return names;
}

// The default is a zero-based position in choices, not a value: 1 for the bend range selects the
// text "2".
void addChoice (Layout& l, const char* id, const char* name, const juce::StringArray& choices, int defaultIndex)
{
    l.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
}

// Both limits belong to the range, so -3 to 3 gives seven settings.
void addInt (Layout& l, const char* id, const char* name, int lo, int hi, int defaultValue)
{
    l.add (std::make_unique<juce::AudioParameterInt> (idOf (id), name, lo, hi, defaultValue));
}

void addBool (Layout& l, const juce::String& id, const juce::String& name, bool defaultValue)
{
    l.add (std::make_unique<juce::AudioParameterBool> (idOf (id), name, defaultValue));
}
} // namespace

// Inserting a float parameter in the middle shifts the learnParams index of the floats after it,
// and ccMap refers to them by that index.
Layout layout()
{
    Layout l;

    // Float parameters show their value with a fixed number of decimals (0 means the
    // framework's default form, so fractions of a continuous value stay visible),
    // followed directly by the unit; the maximum length a caller passes is ignored.
    auto addFloat = [&l] (const juce::String& id, const juce::String& name, float lo, float hi, float skew,
                          float defaultValue, const juce::String& unit, int decimals)
    {
        // Unit and decimals are captured by value because the parameter keeps this function long
        // after layout has returned. A tuning of 432 with one decimal reads "432.0 Hz".
        auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (
            [unit, decimals] (float value, int) { return juce::String ((double) value, decimals) + unit; });
        // The interval of 0 leaves the value continuous. A skew below 1 gives the low end more of
        // the control's travel: with 0.5 the middle of Glide, 1 to 300, is 1 + 299 * 0.25, about
        // 76 ms.
        l.add (std::make_unique<juce::AudioParameterFloat> (idOf (id), name,
                                                            juce::NormalisableRange<float> (lo, hi, 0.0f, skew),
                                                            defaultValue, attributes));
    };

    addChoice (l, ids::mode, "Mode", { "Melody", "Beatbox" }, 0);
    // Factory programs store these positions: 0 is Glide, 1 is Snap and 2 is Notes, so reordering
    // the texts would change what the programs select.
    addChoice (l, ids::bend, "Bend Mode", { "Glide", "Snap", "Notes" }, 1);
    addFloat (ids::snap, "Snap Threshold", 5.0f, 100.0f, 1.0f, 30.0f, " cents", 0);
    addFloat (ids::stick, "Stickiness", 0.0f, 50.0f, 1.0f, 20.0f, " cents", 0);
    addFloat (ids::glide, "Glide", 1.0f, 300.0f, 0.5f, 30.0f, " ms", 0);
    addChoice (l, ids::range, "Bend Range", { "1", "2", "3", "5", "7", "12", "24" }, 1);
    addFloat (ids::gate, "Gate", -75.0f, -20.0f, 1.0f, -48.0f, " dB", 0);
    addFloat (ids::sens, "Velocity Sensitivity", 0.0f, 100.0f, 1.0f, 50.0f, " %", 0);
    addFloat (ids::ghost, "Ghost Filter", 10.0f, 150.0f, 1.0f, 35.0f, " ms", 0);
    // The default equals the tuning the factory programs write, so choosing a program brings back
    // 432 Hz.
    addFloat (ids::a4, "Tuning A4", 415.0f, 466.0f, 1.0f, 432.0f, " Hz", 1);
    addChoice (l, ids::root, "Key", toStringArray (noteNames.data(), noteNames.size()), 0);
    addChoice (l, ids::scale, "Scale", scaleNames(), 0);
    addInt (l, ids::octave, "Octave", -3, 3, 0);
    addBool (l, ids::chordOn, "Chords", false);
    // The default, 4, is "Diatonic Triad". Programs store positions in this list too: program 5
    // holds chord 11 and voicing 5, which select "Add9" and "Wide". New texts belong at the end to
    // keep such numbers valid.
    addChoice (l, ids::chord, "Chord",
               { "Single", "Power", "Major", "Minor", "Diatonic Triad", "Diatonic 7th", "Sus2", "Sus4",
                 "Maj7", "Min7", "Dom7", "Add9", "Lo-fi 9th", "Custom" }, 4);
    addChoice (l, ids::voicing, "Voicing", { "Close", "Open", "Drop 2", "1st Inversion", "2nd Inversion", "Wide" }, 0);
    addInt (l, ids::cust1, "Custom Interval 1", -12, 24, 4);
    addInt (l, ids::cust2, "Custom Interval 2", -12, 24, 7);
    addInt (l, ids::cust3, "Custom Interval 3", -12, 24, 11);
    addBool (l, ids::resOn, "3-6-9 Resonance", false);

    // Sized by numResonanceSlots: if the slot count grows, the added slots default to 0, and if it
    // shrinks, the surplus values stop the build.
    static constexpr float resonanceDefaults[numResonanceSlots] { 0.0f, 0.0f, 60.0f, 30.0f, 40.0f };
    for (int i = 0; i < numResonanceSlots; ++i)
        addFloat (ids::res (i), juce::String ("Resonance ") + resonanceNames()[(size_t) i],
                  0.0f, 100.0f, 1.0f, resonanceDefaults[i], " %", 0);

    addBool (l, ids::vowelOn, "Vowel CCs", false);
    // Controller numbers end at 119 because 120 to 127 are channel mode messages, which
    // handleController ignores as well.
    addInt (l, ids::ccX, "Pad X CC", 0, 119, 74);
    addInt (l, ids::ccY, "Pad Y CC", 0, 119, 71);
    addInt (l, ids::ccEnv, "Envelope CC", 0, 119, 11);
    // The base stops at 115, which leaves the four numbers up to 119 above it.
    addInt (l, ids::ccVowel, "Vowel CC Base", 0, 115, 20);
    // Counted from 1 as players see it; channel 16 can't be chosen.
    addInt (l, ids::channel, "MIDI Channel", 1, 15, 1);
    // The choices follow patchNames(), and the factory programs' synth numbers are positions in
    // that list, so the second patch is the default.
    addChoice (l, ids::synth, "Built-in Sound", toStringArray (patchNames().data(), patchNames().size()), 1);
    addFloat (ids::synthVol, "Synth Level", -60.0f, 6.0f, 1.0f, -6.0f, " dB", 1);
    addFloat (ids::voice, "Voice Level", 0.0f, 100.0f, 1.0f, 0.0f, " %", 0);
    addChoice (l, ids::response, "Response", { "Steady", "Snappy" }, 0);
    // With a skew of 0.5 the middle of the control is 20 + 280 * 0.25, which is 90 Hz.
    addFloat (ids::hp, "Low Cut", 20.0f, 300.0f, 0.5f, 80.0f, " Hz", 0);
    addChoice (l, ids::input, "Input", { "Auto", "Input 1", "Input 2" }, 0);
    // The chosen position is the slot number that followMicChoice compares and passes to
    // applyMicProfile, so the names have to stay in slot order.
    addChoice (l, ids::mic, "Mic Setup", micProfileNames(), 0);
    addChoice (l, ids::takeQuant, "Take Quantize", { "Off", "1/8", "1/16", "1/32" }, 0);
    // Off by default; the standalone application switches it on in the constructor, and the timer
    // opens or closes the port to match.
    addBool (l, ids::port, "Virtual MIDI Port", false);
    addChoice (l, ids::source, "Sound Source", { "Vaduz Edidu", "Sampler", "Both" }, 0);
    // The envelope times span several powers of ten, so a skew of 0.3 spreads out the short ones:
    // the middle of Attack is about 496 ms rather than 2500.
    addFloat (ids::smpAtk, "Attack", 0.5f, 5000.0f, 0.3f, 5.0f, " ms", 0);
    addFloat (ids::smpDec, "Decay", 1.0f, 5000.0f, 0.3f, 300.0f, " ms", 0);
    addFloat (ids::smpSus, "Sustain", 0.0f, 100.0f, 1.0f, 80.0f, " %", 0);
    addFloat (ids::smpRel, "Release", 1.0f, 8000.0f, 0.3f, 300.0f, " ms", 0);
    // The strong skew suits a frequency control: halfway is 30 + 19970 * 0.0625, about 1278 Hz.
    addFloat (ids::smpCut, "Filter", 30.0f, 20000.0f, 0.25f, 18000.0f, " Hz", 0);
    addFloat (ids::smpRes, "Resonance", 0.5f, 10.0f, 1.0f, 0.7f, "", 2);
    addChoice (l, ids::lfoShape, "LFO Shape", { "Sine", "Triangle", "Square", "Random" }, 0);
    addFloat (ids::lfoRate, "LFO Rate", 0.05f, 20.0f, 0.4f, 4.0f, " Hz", 2);
    addFloat (ids::lfoDepth, "LFO Depth", 0.0f, 100.0f, 1.0f, 0.0f, " %", 0);
    addChoice (l, ids::lfoTarget, "LFO Target", { "Filter", "Pitch", "Amp", "Pan" }, 0);
    addFloat (ids::smpVol, "Sampler", -60.0f, 6.0f, 1.0f, -6.0f, " dB", 1);

    // The processor looks up ten of these switches by index in its constructor, so numFxModules
    // can't drop below ten without leaving null pointers in fxOnValues.
    for (int i = 0; i < numFxModules; ++i)
        addBool (l, ids::fxOn (i), juce::String (fxNames()[(size_t) i]) + " On", false);

    // From here to the end come 25 effect settings, as many as fxParams has room for; adding one
    // means looking at that array too.
    addFloat (ids::fxGain, "Gain", -24.0f, 24.0f, 1.0f, 0.0f, " dB", 1);
    addFloat (ids::eqLow, "EQ Low", -12.0f, 12.0f, 1.0f, 0.0f, " dB", 1);
    addFloat (ids::eqMid, "EQ Mid", -12.0f, 12.0f, 1.0f, 0.0f, " dB", 1);
    addFloat (ids::eqHigh, "EQ High", -12.0f, 12.0f, 1.0f, 0.0f, " dB", 1);
    addFloat (ids::compThr, "Comp Threshold", -48.0f, 0.0f, 1.0f, -18.0f, " dB", 1);
    // The unit follows the number directly, so the default reads "3.0:1".
    addFloat (ids::compRatio, "Comp Ratio", 1.0f, 20.0f, 0.5f, 3.0f, ":1", 1);
    addFloat (ids::drive, "Drive", 0.0f, 36.0f, 1.0f, 6.0f, " dB", 1);
    addFloat (ids::driveMix, "Drive Mix", 0.0f, 100.0f, 1.0f, 50.0f, " %", 0);
    addFloat (ids::choRate, "Chorus Rate", 0.05f, 5.0f, 0.5f, 0.8f, " Hz", 2);
    addFloat (ids::choDepth, "Chorus Depth", 0.0f, 100.0f, 1.0f, 40.0f, " %", 0);
    addFloat (ids::choMix, "Chorus Mix", 0.0f, 100.0f, 1.0f, 40.0f, " %", 0);
    addFloat (ids::phRate, "Phaser Rate", 0.05f, 5.0f, 0.5f, 0.4f, " Hz", 2);
    addFloat (ids::phDepth, "Phaser Depth", 0.0f, 100.0f, 1.0f, 60.0f, " %", 0);
    addFloat (ids::phMix, "Phaser Mix", 0.0f, 100.0f, 1.0f, 50.0f, " %", 0);
    // Halfway is 10 + 1990 * 0.25, about 508 ms, which leaves half the travel for the shorter
    // echoes.
    addFloat (ids::dlyTime, "Delay Time", 10.0f, 2000.0f, 0.5f, 330.0f, " ms", 0);
    addFloat (ids::dlyFb, "Delay Feedback", 0.0f, 95.0f, 1.0f, 35.0f, " %", 0);
    addFloat (ids::dlyMix, "Delay Mix", 0.0f, 100.0f, 1.0f, 25.0f, " %", 0);
    addFloat (ids::rvbSize, "Reverb Size", 0.0f, 100.0f, 1.0f, 60.0f, " %", 0);
    addFloat (ids::rvbDamp, "Reverb Damping", 0.0f, 100.0f, 1.0f, 40.0f, " %", 0);
    addFloat (ids::rvbMix, "Reverb Mix", 0.0f, 100.0f, 1.0f, 25.0f, " %", 0);
    addFloat (ids::convMix, "Convolution Mix", 0.0f, 100.0f, 1.0f, 30.0f, " %", 0);
    addFloat (ids::tapeNoise, "Tape Static", 0.0f, 100.0f, 1.0f, 15.0f, " %", 0);
    addFloat (ids::tapeSat, "Tape Saturation", 0.0f, 100.0f, 1.0f, 35.0f, " %", 0);
    addFloat (ids::tapeWow, "Tape Wow & Flutter", 0.0f, 100.0f, 1.0f, 30.0f, " %", 0);
    // A skew of 0.4 puts the middle near 4360 Hz instead of 10500, giving the darker settings more
    // room.
    addFloat (ids::tapeLofi, "Tape Lo-fi", 1000.0f, 20000.0f, 0.4f, 9000.0f, " Hz", 0);

    return l;
}

} // namespace murmel
