/*
 * Checks the factory programs through the processor's program interface and its raw parameter
 * values. Selecting a valid index writes a fixed set of parameters and leaves the others as they
 * were. An index outside the list changes neither the current program nor the parameter checked
 * here, and sends no program-change notice.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
// Counts only the notices flagged as program changes, so other processor changes and parameter
// callbacks don't disturb the total.
struct ChangeCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override
    {
        if (d.programChanged)
            ++programChanges;
    }
    int programChanges = 0;
};

// Gives the value in the parameter's own units, not normalised to 0..1. The id must exist, because
// the pointer is used unchecked.
float raw (Processor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
} // namespace

TEST (FactoryPrograms, eachProgramWritesItsThirteenValues)
{
    struct Row
    {
        const char* name;
        float bend, snap, glide, synth, scale, octave, chordOn, chord, voicing, resOn, vowelOn, a4, response;
    };
    // Values follow the field order of Row, so a new field needs a value at the same place in each
    // row.
    const Row rows[] {
        { "P1 Forest Rain", 1, 30, 30, 1, 0, 0, 0, 4, 0, 0, 0, 432, 0 },
        { "P2 Deep Sea Breath", 0, 30, 60, 3, 10, -1, 0, 4, 0, 0, 0, 432, 0 },
        { "P3 Canyon Wind", 0, 30, 25, 2, 4, 0, 0, 4, 0, 0, 1, 432, 0 },
        { "P4 Morning Birdsong", 1, 25, 15, 4, 9, 1, 0, 4, 0, 0, 0, 432, 1 },
        { "P5 Tidal Harmony", 1, 35, 40, 2, 1, 0, 1, 5, 1, 0, 0, 432, 0 },
        { "P6 Aurora Glow", 0, 30, 45, 2, 6, 0, 1, 11, 5, 0, 1, 432, 0 },
        { "P7 Triad Resonance", 2, 30, 30, 2, 13, 0, 0, 4, 0, 1, 0, 432, 0 },
    };

    auto p = makeStandaloneProcessor();
    for (int i = 0; i < 7; ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE (r.name);
        // Every row expects 432, so a4 is moved away first; otherwise a program that failed to
        // write it would pass on the value left by the one before.
        setParameter (*p, ids::a4, 440.0f);
        p->setCurrentProgram (i);
        EXPECT_EQ (p->getCurrentProgram(), i);
        EXPECT_EQ (p->getProgramName (i), r.name);
        const std::pair<const char*, float> expected[] {
            { ids::bend, r.bend }, { ids::snap, r.snap }, { ids::glide, r.glide }, { ids::synth, r.synth },
            { ids::scale, r.scale }, { ids::octave, r.octave }, { ids::chordOn, r.chordOn }, { ids::chord, r.chord },
            { ids::voicing, r.voicing }, { ids::resOn, r.resOn }, { ids::vowelOn, r.vowelOn }, { ids::a4, r.a4 },
            { ids::response, r.response },
        };
        for (auto& [id, value] : expected)
            EXPECT_NEAR (raw (*p, id), value, 1e-3f) << id;
    }
}

TEST (FactoryPrograms, outOfRangeProgramsChangeNothingAndNotifyNobody)
{
    auto p = makeStandaloneProcessor();
    ChangeCounter counter;
    p->addListener (&counter);
    p->setCurrentProgram (3);
    EXPECT_EQ (counter.programChanges, 1);
    // Program 3 sets glide to 15, so 200 would be lost if a rejected index applied that program
    // again.
    setParameter (*p, ids::glide, 200.0f);

    // 7 is the first index past the seven programs, -1 lies below the range and 100 far above it.
    for (int index : { 7, -1, 100 })
    {
        p->setCurrentProgram (index);
        EXPECT_EQ (p->getCurrentProgram(), 3);
        EXPECT_EQ (p->getProgramName (index), "");
    }
    EXPECT_EQ (counter.programChanges, 1);
    EXPECT_NEAR (raw (*p, ids::glide), 200.0f, 1e-3f);
    // The counter is destroyed before the processor, so it must be unregistered while both still
    // exist.
    p->removeListener (&counter);
}

TEST (FactoryPrograms, leaveUntouchedParametersAlone)
{
    auto p = makeStandaloneProcessor();
    // Program 6 turns resOn on and program 0 turns it off, which proves the second switch took
    // effect while root, gate and res2 kept their values.
    p->setCurrentProgram (6);
    EXPECT_EQ (raw (*p, ids::resOn), 1.0f);
    setParameter (*p, ids::root, 7.0f);
    setParameter (*p, ids::gate, -30.0f);
    setParameter (*p, ids::res (2), 12.0f);
    p->setCurrentProgram (0);
    EXPECT_EQ (raw (*p, ids::resOn), 0.0f);
    EXPECT_EQ (raw (*p, ids::root), 7.0f);
    EXPECT_NEAR (raw (*p, ids::gate), -30.0f, 1e-3f);
    EXPECT_NEAR (raw (*p, "res2"), 12.0f, 1e-3f);
}
