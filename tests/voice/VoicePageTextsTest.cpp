// The texts the Voice page's painters draw, as plain strings.
#include "processor/voice/CompassReading.h"
#include "processor/voice/HeardLine.h"

#include <gtest/gtest.h>

namespace
{
using namespace murmel;

struct HeardCase
{
    int key;
    bool minor;
    float confidence;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeardCase. Failures then name the case by its expected text.
void PrintTo (const HeardCase& c, std::ostream* os) { *os << c.expected; }

class HeardLineText : public ::testing::TestWithParam<HeardCase> {};

TEST_P (HeardLineText, NamesTheKeyAndHowSureTheEngineIs)
{
    const auto& c = GetParam();
    EXPECT_EQ (heardLine (c.key, c.minor, c.confidence), c.expected);
}

// Key -1 asks for more singing whatever the confidence. Half a percent rounds up to 1%, and a key
// past 11 gets an empty name, which leaves two spaces before the mode.
INSTANTIATE_TEST_SUITE_P (Keys, HeardLineText,
                          ::testing::Values (HeardCase { -1, false, 0.9f, "Heard: keep singing" },
                                             HeardCase { 9, true, 0.82f, "Heard: A minor  (82%)" },
                                             HeardCase { 3, false, 0.005f, "Heard: D# major  (1%)" },
                                             HeardCase { 0, false, 1.0f, "Heard: C major  (100%)" },
                                             HeardCase { 12, true, 0.5f, "Heard:  minor  (50%)" }));

struct ReadingCase
{
    bool voiced;
    // The sounding MIDI note, or -1 for none; sung is the fractional note measured against it.
    int note;
    float sung;
    float hz;
    const char* expected;
};

void PrintTo (const ReadingCase& c, std::ostream* os) { *os << c.expected; }

class CompassReadingText : public ::testing::TestWithParam<ReadingCase> {};

// The hertz are the framework's default number text: up to six significant digits.
TEST_P (CompassReadingText, GivesCentsFromTheSoundingNoteAndHertz)
{
    const auto& c = GetParam();
    EXPECT_EQ (compassReading (c.voiced, c.note, c.sung, c.hz), c.expected);
}

// Cents are (sung - note) * 100, so 60.30 against 60 gives +30. The distance is not folded into
// one octave: 60 against 72 reads -1200. The prompt appears if either the voice or the sounding
// note is missing.
INSTANTIATE_TEST_SUITE_P (
    Readings, CompassReadingText,
    ::testing::Values (ReadingCase { true, 60, 60.30f, 261.3f, "+30 cents  261.3 Hz" },
                       ReadingCase { true, 60, 59.70f, 252.5f, "-30 cents  252.5 Hz" },
                       ReadingCase { true, 60, 60.0f, 256.87f, "+0 cents  256.87 Hz" },
                       ReadingCase { true, 72, 60.0f, 256.87f, "-1200 cents  256.87 Hz" },
                       ReadingCase { false, 60, 60.3f, 261.3f, "sing or hum" },
                       ReadingCase { true, -1, 60.3f, 261.3f, "sing or hum" }));

} // namespace
