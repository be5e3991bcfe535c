/*
 * Turns a program number from the host into a set of parameter values. setCurrentProgram checks
 * the index, remembers it in currentProgram and passes the matching row of murmelPresets to the
 * parameter tree, one setPlainValue call per field. Rows and names are linked by position alone,
 * so a program that moves in murmelPresets has to move in presetNames as well.
 */
#include "processor/FactoryPrograms.h"

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/SetPlainValue.h"

namespace murmel
{

// bend, snap, glide, synth, scale, octave, chordOn, chord, voicing, resOn, vowelOn, a4, response
const std::array<FactoryProgram, numFactoryPrograms> murmelPresets { {
    { 1, 30.0f, 30.0f, 1, 0, 0, false, 4, 0, false, false, 432.0f, 0 },
    { 0, 30.0f, 60.0f, 3, 10, -1, false, 4, 0, false, false, 432.0f, 0 },
    { 0, 30.0f, 25.0f, 2, 4, 0, false, 4, 0, false, true, 432.0f, 0 },
    { 1, 25.0f, 15.0f, 4, 9, 1, false, 4, 0, false, false, 432.0f, 1 },
    { 1, 35.0f, 40.0f, 2, 1, 0, true, 5, 1, false, false, 432.0f, 0 },
    { 0, 30.0f, 45.0f, 2, 6, 0, true, 11, 5, false, true, 432.0f, 0 },
    { 2, 30.0f, 30.0f, 2, 13, 0, false, 4, 0, true, false, 432.0f, 0 },
} };

int Processor::getNumPrograms() { return numFactoryPrograms; }
int Processor::getCurrentProgram() { return currentProgram; }

const juce::String Processor::getProgramName (int index)
{
    auto& names = quento::presetNames();
    // Checked against both sizes: a row without a name gives an empty string instead of a read
    // past the end of the names.
    return juce::isPositiveAndBelow (index, numFactoryPrograms) && index < names.size() ? names[index]
                                                                                       : juce::String();
}

// The names are fixed, so a rename request from the host has no effect.
void Processor::changeProgramName (int, const juce::String&) {}

void Processor::setCurrentProgram (int index)
{
    // An index outside 0 to 6 leaves the current program and the parameters as they were.
    if (! juce::isPositiveAndBelow (index, numFactoryPrograms))
        return;

    currentProgram = index;
    const auto& program = murmelPresets[(size_t) index];

    // Choices and integers are passed as plain numbers and switches as 0 or 1, not as positions in
    // a 0 to 1 range: program 1 passes scale 10 and octave -1.
    setPlainValue (apvts, ids::bend, (float) program.bend);
    setPlainValue (apvts, ids::snap, program.snap);
    setPlainValue (apvts, ids::glide, program.glide);
    setPlainValue (apvts, ids::synth, (float) program.synth);
    setPlainValue (apvts, ids::scale, (float) program.scale);
    setPlainValue (apvts, ids::octave, (float) program.octave);
    setPlainValue (apvts, ids::chordOn, program.chordOn ? 1.0f : 0.0f);
    setPlainValue (apvts, ids::chord, (float) program.chord);
    setPlainValue (apvts, ids::voicing, (float) program.voicing);
    setPlainValue (apvts, ids::resOn, program.resOn ? 1.0f : 0.0f);
    setPlainValue (apvts, ids::vowelOn, program.vowelOn ? 1.0f : 0.0f);
    setPlainValue (apvts, ids::a4, program.a4);
    setPlainValue (apvts, ids::response, (float) program.response);

    // Comes after the writes, so the host hears of the change once the new values have been passed
    // on.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

} // namespace murmel

namespace quento
{
const juce::StringArray& presetNames()
{
    static const juce::StringArray names { "P1 Forest Rain", "P2 Deep Sea Breath", "P3 Canyon Wind",
                                           "P4 Morning Birdsong", "P5 Tidal Harmony", "P6 Aurora Glow",
                                           "P7 Triad Resonance" };
    return names;
}
} // namespace quento
