/*
 * Checks that stepping through the sounds runs in a circle over presets 1 to 99 and never lands on
 * 0, which is Off.
 */
#include "sound/synth/SoundStep.h"

#include <gtest/gtest.h>

namespace
{
struct StepCase
{
    int from, direction, expected;
};

// Found by GoogleTest through its name; prints a case as "99 >".
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.from << (c.direction > 0 ? " >" : " <"); }

class SoundStepping : public ::testing::TestWithParam<StepCase> {};

TEST_P (SoundStepping, CirclesThroughThePresetsAndSkipsOff)
{
    EXPECT_EQ (murmel::steppedSound (GetParam().from, GetParam().direction), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Steps, SoundStepping,
                          ::testing::Values (StepCase { 99, 1, 1 }, StepCase { 1, -1, 99 }, StepCase { 0, 1, 1 },
                                             StepCase { 0, -1, 99 }, StepCase { 98, 1, 99 }, StepCase { 2, -1, 1 }));

TEST (SoundStepping, WithoutTheParameterNothingHappens)
{
    // Passes by returning: a null parameter must not be dereferenced.
    murmel::stepSound (nullptr, 1);
}

} // namespace
