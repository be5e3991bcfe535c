/*
 * Checks the table of calibration steps and the function that turns a capture's count and two
 * means into a verdict, a message and a changed profile. The first test pins the table's order, on
 * which the second relies when it picks a step by index. The second runs its rows through
 * takeCapture, giving each a fresh copy of a default profile, and compares both the entry that may
 * change and the rest of the profile.
 */
#include "processor/voice/TasteSteps.h"

#include <gtest/gtest.h>

using namespace murmel;

TEST (TasteSteps, walkRoomFiveVowelsAndThreeDrumSoundsInOrder)
{
    const auto& steps = tasteSteps();
    for (int i = 0; i < numTasteSteps; ++i)
        EXPECT_EQ (steps[(size_t) i].kind, i) << "each step measures its own kind";
    EXPECT_STREQ (steps[1].title, "Sing \"ah\"");
    EXPECT_STREQ (steps[6].instruction, "Make three or four kick sounds: \"buh\", \"puh\".");
}

TEST (TasteSteps, aCaptureCountsOnlyWithEnoughMeasurementsAndStoresWhatItMeasured)
{
    struct Case
    {
        int step;
        int32_t count;
        float meanA, meanB;
        bool accepted;
        const char* text;
        float gate;                  // the profile's gate afterwards
        size_t entry;                // the vowel or drum entry that changed
        float first, second;         // f1 / f2 or low / high of that entry afterwards
    };
    // Rejected rows expect this profile's own values back, such as the -48 dB gate and 750 / 1250
    // Hz for the first vowel.
    const MicProfile loaded;
    // Rows sit on both sides of the smallest accepted count: 20 for the room, 6 for a vowel, 2 for
    // a drum. The gate is the room mean plus 10 dB, held between -72 and -24: -90 gives -80 and so
    // -72, while -20 gives -10 and so -24.
    const Case cases[] {
        { 0, 19, -70.0f, 0.0f, false, "Hmm, no sound reached Murmel. Check the input and press START.", -48.0f, 0, 750.0f, 1250.0f },
        { 0, 20, -70.0f, 0.0f, true, "Room at -70 dB: the gate is now -60 dB.", -60.0f, 0, 750.0f, 1250.0f },
        { 0, 90, -90.0f, 0.0f, true, "Room at -90 dB: the gate is now -72 dB.", -72.0f, 0, 750.0f, 1250.0f },
        { 0, 90, -20.0f, 0.0f, true, "Room at -20 dB: the gate is now -24 dB.", -24.0f, 0, 750.0f, 1250.0f },
        { 0, 90, -63.25f, 0.0f, true, "Room at -63.25 dB: the gate is now -53.25 dB.", -53.25f, 0, 750.0f, 1250.0f },
        { 1, 5, 700.0f, 1200.0f, false, "I didn't catch a steady note. Sing a little louder, closer to the mic, and press START.", -48.0f, 0, 750.0f, 1250.0f },
        { 1, 6, 700.0f, 1200.0f, true, "Got it: 700 / 1200 Hz.", -48.0f, 0, 700.0f, 1200.0f },
        { 4, 40, 512.5f, 987.125f, true, "Got it: 512.5 / 987.125 Hz.", -48.0f, 3, 512.5f, 987.125f },
        { 5, 40, 1234.5678f, 2345.25f, true, "Got it: 1234.57 / 2345.25 Hz.", -48.0f, 4, 1234.5678f, 2345.25f },
        { 6, 1, 0.6f, 0.02f, false, "I heard fewer than two hits. Try again a bit louder.", -48.0f, 0, 0.55f, 0.03f },
        { 6, 2, 0.625f, 0.0625f, true, "Got 2 hits.", -48.0f, 0, 0.625f, 0.0625f },
        { 8, 4, 0.03125f, 0.5f, true, "Got 4 hits.", -48.0f, 2, 0.03125f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto profile = loaded;
        const auto& step = tasteSteps()[(size_t) c.step];
        const auto outcome = takeCapture (step, c.count, c.meanA, c.meanB, profile);
        EXPECT_EQ (outcome.accepted, c.accepted);
        EXPECT_EQ (outcome.text, c.text);
        EXPECT_EQ (profile.gate, c.gate);

        // Kinds 1 to 5 fill vowel entries 0 to 4, and kinds 6 to 8 fill drum entries 0 to 2: step
        // 4 changes f1[3] and f2[3], step 8 changes low[2] and high[2].
        const bool drum = step.kind >= 6;
        EXPECT_EQ (drum ? profile.low[c.entry] : profile.f1[c.entry], c.first);
        EXPECT_EQ (drum ? profile.high[c.entry] : profile.f2[c.entry], c.second);

        // Nothing else of the profile moves.
        auto rest = profile;
        // The fields this row may change are put back, so a stray write, such as a drum capture
        // touching a vowel, still shows in the comparisons below.
        rest.gate = loaded.gate;
        if (drum)
        {
            rest.low[c.entry] = loaded.low[c.entry];
            rest.high[c.entry] = loaded.high[c.entry];
        }
        else
        {
            rest.f1[c.entry] = loaded.f1[c.entry];
            rest.f2[c.entry] = loaded.f2[c.entry];
        }
        EXPECT_EQ (rest.f1, loaded.f1);
        EXPECT_EQ (rest.f2, loaded.f2);
        EXPECT_EQ (rest.low, loaded.low);
        EXPECT_EQ (rest.high, loaded.high);
    }
}
