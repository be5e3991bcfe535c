/*
 * Pins the processor's parameter list to a hand-written table, so that a changed ID, order, range,
 * default or text fails here. The first test walks the parameters and the table by the same index
 * and picks its checks by the row's kind. The other two look parameters up by ID and check the
 * texts of chosen values and the entries of choice lists. Each test builds its own processor and
 * changes no parameter, so current values are still the defaults.
 */
#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One expected parameter. The row's place in the table is part of the expectation, since it is
// compared with the parameter at the same index.
struct ParameterRow
{
    const char* id;
    const char* name;
    // Selects the branch of the switch in the first test, and with it the JUCE parameter class
    // that the cast must find.
    char kind; // F float, I int, B bool, C choice
    float minimum, maximum, skew, defaultValue;
    // Compared for C rows only; the other kinds hold 0.
    int numChoices;
    const char* unit;
    // Includes the unit and the exact decimals: 432 reads "432.0 Hz" for a4, while -48 reads "-48
    // dB" for gate.
    const char* defaultText;
};

// ID, name, kind, range, skew, default (choices by index), number of choices, unit, text at the default.
const ParameterRow expectedParameters[] {
    { "mode", "Mode", 'C', 0, 0, 1, 0, 2, "", "Melody" },
    { "bend", "Bend Mode", 'C', 0, 0, 1, 1, 3, "", "Snap" },
    { "snap", "Snap Threshold", 'F', 5, 100, 1, 30, 0, " cents", "30 cents" },
    { "stick", "Stickiness", 'F', 0, 50, 1, 20, 0, " cents", "20 cents" },
    { "glide", "Glide", 'F', 1, 300, 0.5, 30, 0, " ms", "30 ms" },
    { "range", "Bend Range", 'C', 0, 0, 1, 1, 7, "", "2" },
    { "gate", "Gate", 'F', -75, -20, 1, -48, 0, " dB", "-48 dB" },
    { "sens", "Velocity Sensitivity", 'F', 0, 100, 1, 50, 0, " %", "50 %" },
    { "ghost", "Ghost Filter", 'F', 10, 150, 1, 35, 0, " ms", "35 ms" },
    { "a4", "Tuning A4", 'F', 415, 466, 1, 432, 0, " Hz", "432.0 Hz" },
    { "root", "Key", 'C', 0, 0, 1, 0, 12, "", "C" },
    { "scale", "Scale", 'C', 0, 0, 1, 0, 20, "", "Major" },
    { "octave", "Octave", 'I', -3, 3, 1, 0, 0, "", "0" },
    { "chordOn", "Chords", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "chord", "Chord", 'C', 0, 0, 1, 4, 14, "", "Diatonic Triad" },
    { "voicing", "Voicing", 'C', 0, 0, 1, 0, 6, "", "Close" },
    { "cust1", "Custom Interval 1", 'I', -12, 24, 1, 4, 0, "", "4" },
    { "cust2", "Custom Interval 2", 'I', -12, 24, 1, 7, 0, "", "7" },
    { "cust3", "Custom Interval 3", 'I', -12, 24, 1, 11, 0, "", "11" },
    { "resOn", "3-6-9 Resonance", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "res0", "Resonance Sub 1/2", 'F', 0, 100, 1, 0, 0, " %", "0 %" },
    { "res1", "Resonance Sub 1/3", 'F', 0, 100, 1, 0, 0, " %", "0 %" },
    { "res2", "Resonance 3rd", 'F', 0, 100, 1, 60, 0, " %", "60 %" },
    { "res3", "Resonance 6th", 'F', 0, 100, 1, 30, 0, " %", "30 %" },
    { "res4", "Resonance 9th", 'F', 0, 100, 1, 40, 0, " %", "40 %" },
    { "vowelOn", "Vowel CCs", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "ccX", "Pad X CC", 'I', 0, 119, 1, 74, 0, "", "74" },
    { "ccY", "Pad Y CC", 'I', 0, 119, 1, 71, 0, "", "71" },
    { "ccEnv", "Envelope CC", 'I', 0, 119, 1, 11, 0, "", "11" },
    { "ccVowel", "Vowel CC Base", 'I', 0, 115, 1, 20, 0, "", "20" },
    { "channel", "MIDI Channel", 'I', 1, 15, 1, 1, 0, "", "1" },
    { "synth", "Built-in Sound", 'C', 0, 0, 1, 1, 100, "", "Candy Lead" },
    { "synthVol", "Synth Level", 'F', -60, 6, 1, -6, 0, " dB", "-6.0 dB" },
    { "voice", "Voice Level", 'F', 0, 100, 1, 0, 0, " %", "0 %" },
    { "response", "Response", 'C', 0, 0, 1, 0, 2, "", "Steady" },
    { "hp", "Low Cut", 'F', 20, 300, 0.5, 80, 0, " Hz", "80 Hz" },
    { "input", "Input", 'C', 0, 0, 1, 0, 3, "", "Auto" },
    { "mic", "Mic Setup", 'C', 0, 0, 1, 0, 4, "", "Generic" },
    { "takeQuant", "Take Quantize", 'C', 0, 0, 1, 0, 4, "", "Off" },
    { "port", "Virtual MIDI Port", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "source", "Sound Source", 'C', 0, 0, 1, 0, 3, "", "Vaduz Edidu" },
    { "smpAtk", "Attack", 'F', 0.5, 5000, 0.3, 5, 0, " ms", "5 ms" },
    { "smpDec", "Decay", 'F', 1, 5000, 0.3, 300, 0, " ms", "300 ms" },
    { "smpSus", "Sustain", 'F', 0, 100, 1, 80, 0, " %", "80 %" },
    { "smpRel", "Release", 'F', 1, 8000, 0.3, 300, 0, " ms", "300 ms" },
    { "smpCut", "Filter", 'F', 30, 20000, 0.25, 18000, 0, " Hz", "18000 Hz" },
    { "smpRes", "Resonance", 'F', 0.5, 10, 1, 0.7, 0, "", "0.70" },
    { "lfoShape", "LFO Shape", 'C', 0, 0, 1, 0, 4, "", "Sine" },
    { "lfoRate", "LFO Rate", 'F', 0.05, 20, 0.4, 4, 0, " Hz", "4.00 Hz" },
    { "lfoDepth", "LFO Depth", 'F', 0, 100, 1, 0, 0, " %", "0 %" },
    { "lfoTarget", "LFO Target", 'C', 0, 0, 1, 0, 4, "", "Filter" },
    { "smpVol", "Sampler", 'F', -60, 6, 1, -6, 0, " dB", "-6.0 dB" },
    { "fxOn0", "Gain On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn1", "EQ On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn2", "Compressor On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn3", "Distortion On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn4", "Chorus On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn5", "Phaser On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn6", "Delay On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn7", "Reverb On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn8", "Convolution On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxOn9", "Tape On", 'B', 0, 0, 1, 0, 0, "", "Off" },
    { "fxGain", "Gain", 'F', -24, 24, 1, 0, 0, " dB", "0.0 dB" },
    { "eqLow", "EQ Low", 'F', -12, 12, 1, 0, 0, " dB", "0.0 dB" },
    { "eqMid", "EQ Mid", 'F', -12, 12, 1, 0, 0, " dB", "0.0 dB" },
    { "eqHigh", "EQ High", 'F', -12, 12, 1, 0, 0, " dB", "0.0 dB" },
    { "compThr", "Comp Threshold", 'F', -48, 0, 1, -18, 0, " dB", "-18.0 dB" },
    { "compRatio", "Comp Ratio", 'F', 1, 20, 0.5, 3, 0, ":1", "3.0:1" },
    { "drive", "Drive", 'F', 0, 36, 1, 6, 0, " dB", "6.0 dB" },
    { "driveMix", "Drive Mix", 'F', 0, 100, 1, 50, 0, " %", "50 %" },
    { "choRate", "Chorus Rate", 'F', 0.05, 5, 0.5, 0.8, 0, " Hz", "0.80 Hz" },
    { "choDepth", "Chorus Depth", 'F', 0, 100, 1, 40, 0, " %", "40 %" },
    { "choMix", "Chorus Mix", 'F', 0, 100, 1, 40, 0, " %", "40 %" },
    { "phRate", "Phaser Rate", 'F', 0.05, 5, 0.5, 0.4, 0, " Hz", "0.40 Hz" },
    { "phDepth", "Phaser Depth", 'F', 0, 100, 1, 60, 0, " %", "60 %" },
    { "phMix", "Phaser Mix", 'F', 0, 100, 1, 50, 0, " %", "50 %" },
    { "dlyTime", "Delay Time", 'F', 10, 2000, 0.5, 330, 0, " ms", "330 ms" },
    { "dlyFb", "Delay Feedback", 'F', 0, 95, 1, 35, 0, " %", "35 %" },
    { "dlyMix", "Delay Mix", 'F', 0, 100, 1, 25, 0, " %", "25 %" },
    { "rvbSize", "Reverb Size", 'F', 0, 100, 1, 60, 0, " %", "60 %" },
    { "rvbDamp", "Reverb Damping", 'F', 0, 100, 1, 40, 0, " %", "40 %" },
    { "rvbMix", "Reverb Mix", 'F', 0, 100, 1, 25, 0, " %", "25 %" },
    { "convMix", "Convolution Mix", 'F', 0, 100, 1, 30, 0, " %", "30 %" },
    { "tapeNoise", "Tape Static", 'F', 0, 100, 1, 15, 0, " %", "15 %" },
    { "tapeSat", "Tape Saturation", 'F', 0, 100, 1, 35, 0, " %", "35 %" },
    { "tapeWow", "Tape Wow & Flutter", 'F', 0, 100, 1, 30, 0, " %", "30 %" },
    { "tapeLofi", "Tape Lo-fi", 'F', 1000, 20000, 0.4, 9000, 0, " Hz", "9000 Hz" },
};

// Takes a value in the parameter's own unit and normalises it first, because getText expects 0 to
// 1. For glide (1 to 300, skew 0.5) 30 ms becomes the square root of 29/299, about 0.311, and the
// text has to come back from that as 30 ms.
juce::String textOf (juce::RangedAudioParameter& p, float plainValue, int maximumLength = 1024)
{
    return p.getText (p.convertTo0to1 (plainValue), maximumLength);
}
} // namespace

TEST (ParameterSet, holdsEveryParameterInOrderWithItsRangeDefaultAndText)
{
    murmel::Processor processor;
    auto& params = processor.getParameters();
    // Must stop the test on a mismatch, since the loop below uses the parameter index to read the
    // table and would run past its end if there were more parameters than rows.
    ASSERT_EQ (params.size(), (int) std::size (expectedParameters));

    int floats = 0, ints = 0, bools = 0, choices = 0;
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = expectedParameters[i];
        SCOPED_TRACE (row.id);
        // The processor hands out base-class pointers; the ID and the range are only reachable
        // through the ranged type.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getName (100), row.name);
        // JUCE orders Audio Unit parameters by version hint first, so a differing hint would move
        // a parameter there even if its index here stayed the same.
        EXPECT_EQ (p->getVersionHint(), 1);
        // The unit is already part of the value text, so a label as well would make a host that
        // shows both print it twice.
        EXPECT_TRUE (p->getLabel().isEmpty());
        // Nothing has been set on this processor yet, so the current value is the default.
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText);

        auto& range = p->getNormalisableRange();
        // getDefaultValue is normalised, while the table holds plain values, so it is mapped back
        // through the range.
        auto plainDefault = range.convertFrom0to1 (p->getDefaultValue());
        switch (row.kind)
        {
            case 'F':
                ++floats;
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.start, row.minimum);
                EXPECT_FLOAT_EQ (range.end, row.maximum);
                EXPECT_FLOAT_EQ (range.skew, row.skew);
                // An interval of 0 means no snapping to steps, so a value such as 30.25 ms can be
                // held.
                EXPECT_EQ (range.interval, 0.0f);
                // The trip through 0 to 1 and back loses some float precision, and the loss grows
                // with the value. The tolerance grows along: about 0.018 for the 18000 Hz default
                // of smpCut, but 0.000011 for a default of 0.
                EXPECT_NEAR (plainDefault, row.defaultValue, 1e-6f * juce::jmax (1.0f, std::abs (row.defaultValue)) + 1e-5f);
                break;
            case 'I':
                ++ints;
                ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.start, row.minimum);
                EXPECT_FLOAT_EQ (range.end, row.maximum);
                EXPECT_FLOAT_EQ (plainDefault, row.defaultValue);
                break;
            case 'B':
                ++bools;
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                // A switch's normalised default is already 0 or 1, so it needs no mapping back.
                EXPECT_FLOAT_EQ (p->getDefaultValue(), row.defaultValue);
                break;
            case 'C':
            {
                ++choices;
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->choices.size(), row.numChoices);
                EXPECT_EQ (choice->getIndex(), (int) row.defaultValue);
                break;
            }
            // A mistyped kind letter fails here instead of passing with no range or default
            // checked.
            default: FAIL();
        }
    }
    // The four counts add up to the 87 rows. A new parameter needs both its row and a higher count
    // here, so a row whose kind was changed by mistake is noticed too.
    EXPECT_EQ (floats, 49);
    EXPECT_EQ (ints, 9);
    EXPECT_EQ (bools, 14);
    EXPECT_EQ (choices, 15);
}

// Covers the formatting rules on plain values: whole numbers for glide unless the value has a
// fraction (30 and 30.25), one fixed decimal for a4, two for smpRes.
TEST (ParameterSet, floatTextsKeepTheirDecimalsAndAreNeverCut)
{
    murmel::Processor processor;
    // The value is in the parameter's own unit; maxLength is passed on to getText as the length
    // limit.
    struct Case { const char* id; float value; int maxLength; const char* text; };
    const Case cases[] {
        { "a4", 432.0f, 1024, "432.0 Hz" },
        { "glide", 30.0f, 1024, "30 ms" },
        { "glide", 30.25f, 1024, "30.25 ms" },
        { "compRatio", 3.0f, 1024, "3.0:1" },
        { "smpRes", 0.7f, 1024, "0.70" },
        { "choRate", 0.8f, 1024, "0.80 Hz" },
        { "smpCut", 18000.0f, 1024, "18000 Hz" },
        { "synthVol", -6.0f, 1024, "-6.0 dB" },
        { "synthVol", -6.0f, 3, "-6.0 dB" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        auto* p = processor.apvts.getParameter (c.id);
        ASSERT_NE (p, nullptr);
        // In the last case the limit is 3 but the full seven characters of "-6.0 dB" are expected,
        // since a cut text such as "-6." would lose the unit.
        EXPECT_EQ (textOf (*p, c.value, c.maxLength), c.text);
    }
}

TEST (ParameterSet, choiceListsComeFromTheSharedTables)
{
    murmel::Processor processor;
    // Returns a copy of the list. The ID has to name a choice parameter, because the cast result
    // is dereferenced at once.
    auto choicesOf = [&] (const char* id)
    { return dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id))->choices; };

    EXPECT_EQ (choicesOf ("root").joinIntoString (","), "C,C#,D,D#,E,F,F#,G,G#,A,A#,B");
    // Index 19 is the last of the 20 scales and index 99 below the last of the 100 sounds.
    // Together with the sizes checked in the first test, this shows an entry inserted or removed
    // further up.
    EXPECT_EQ (choicesOf ("scale")[19], "Bebop Dominant");
    EXPECT_EQ (choicesOf ("synth")[0], "Off");
    EXPECT_EQ (choicesOf ("synth")[99], "Laser Zap");
    EXPECT_EQ (choicesOf ("mic").joinIntoString (","), "Generic,M-Audio AIR series,Focusrite Scarlett,My Taste Test");
    EXPECT_EQ (processor.apvts.getParameter ("fxOn8")->getName (100), "Convolution On");
    // Fixed zero-based positions, independent of the table: inserting a parameter before synth or
    // fxOn0 fails here even if a matching row was added above.
    EXPECT_EQ (processor.getParameters().indexOf (processor.apvts.getParameter ("synth")), 31);
    EXPECT_EQ (processor.getParameters().indexOf (processor.apvts.getParameter ("fxOn0")), 52);
}
