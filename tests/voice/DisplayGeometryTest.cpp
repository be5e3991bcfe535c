// The plain geometry behind the Voice page's displays: which input samples reach
// the scope, the vowel trail's ring, the vowel chart's axes and the strip's keys.
#include "processor/voice/ScopeFeed.h"
#include "processor/voice/StripKeys.h"
#include "processor/voice/VowelChart.h"
#include "processor/voice/VowelTrail.h"

#include <gtest/gtest.h>

namespace
{
using namespace murmel;

struct SpanCase
{
    int32_t read, write;
    ScopeSpan expected;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside
// SpanCase. It names a failing case instead of dumping the struct's bytes.
void PrintTo (const SpanCase& c, std::ostream* os) { *os << "read " << c.read << " write " << c.write; }

class ScopeSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P (ScopeSpans, TakeAtMostTheNewest2048)
{
    // scopeSpan takes the write position first, while SpanCase lists read first.
    const auto span = scopeSpan (GetParam().write, GetParam().read, 16384, 2048);
    EXPECT_EQ (span.count, GetParam().expected.count);
    if (span.count > 0)
    {
        // Only the place in the ring counts, so both sides are masked. From 15000 to 1000, (1000 -
        // 15000) & 16383 = 2384 samples arrived; the newest 2048 start at 1000 - 2048 = -1048,
        // which masks to 15336.
        EXPECT_EQ (span.start & 16383, GetParam().expected.start & 16383);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Arrivals, ScopeSpans,
    ::testing::Values (SpanCase { 500, 500, { 0, 0 } },            // nothing arrived
                       SpanCase { 500, 600, { 500, 100 } },        // all of a few
                       SpanCase { 500, 2548, { 500, 2048 } },      // exactly the most
                       SpanCase { 500, 3500, { 1452, 2048 } },     // only the newest 2048 of 3000
                       SpanCase { 16300, 84, { 16300, 168 } },     // across the ring's end (masked write)
                       SpanCase { 16000, 1000, { 16000, 1384 } },  // all of them, wrapped
                       SpanCase { 15000, 1000, { 15336, 2048 } },  // the newest, wrapped
                       SpanCase { 700, 700 + 16384, { 0, 0 } }));  // a whole ring: the difference masks to 0

TEST (VowelTrail, KeepsTheNewest24AndFadesOnePerUnvoicedTick)
{
    VowelTrail trail;
    for (int i = 0; i < 30; ++i)
        trail.follow (true, (float) i, 0.5f);
    EXPECT_EQ (trail.recentCount, 24);
    // The values 0 to 29 went in, so the newest is 29 and the oldest of the 24 kept is 6.
    EXPECT_EQ (trail.newest (0).first, 29.0f);
    EXPECT_EQ (trail.newest (23).first, 6.0f);

    // 24 ticks empty the trail; the other 6 find it empty and must leave the count at 0.
    for (int i = 0; i < 30; ++i)
        trail.follow (false, 0.0f, 0.0f);
    EXPECT_EQ (trail.recentCount, 0);

    // A trail that has faded out starts again with a single point, wherever the ring stands by
    // then.
    trail.follow (true, 7.0f, 0.25f);
    EXPECT_EQ (trail.recentCount, 1);
    EXPECT_EQ (trail.newest (0), std::make_pair (7.0f, 0.25f));
}

struct ChartCase
{
    float f1, f2, x, y;
};

void PrintTo (const ChartCase& c, std::ostream* os) { *os << "F1 " << c.f1 << " F2 " << c.f2; }

class VowelChartPlaces : public ::testing::TestWithParam<ChartCase> {};

TEST_P (VowelChartPlaces, ClampToTheChart)
{
    const auto [x, y] = vowelChartPosition (GetParam().f1, GetParam().f2);
    EXPECT_NEAR (x, GetParam().x, 1.0e-3f);
    EXPECT_NEAR (y, GetParam().y, 1.0e-3f);
}

// x grows with F2 and y with F1, each from 0 to 1. The last two cases stay on the chart: F1 1200
// gives the same y as 900, and F1 0 the same as 200.
INSTANTIATE_TEST_SUITE_P (Formants, VowelChartPlaces,
                          ::testing::Values (ChartCase { 500.0f, 3000.0f, 1.0f, 0.5411f },  // front edge
                                             ChartCase { 200.0f, 1200.0f, 0.4108f, 0.0f },  // closed edge
                                             ChartCase { 900.0f, 700.0f, 0.0f, 1.0f },
                                             ChartCase { 1200.0f, 500.0f, 0.0f, 1.0f },
                                             ChartCase { 0.0f, 0.0f, 0.0f, 0.0f }));

struct KeyCase
{
    int note;
    std::optional<StripKey> expected;
};

void PrintTo (const KeyCase& c, std::ostream* os) { *os << "note " << c.note; }

class StripKeyOfNote : public ::testing::TestWithParam<KeyCase> {};

TEST_P (StripKeyOfNote, FindsTheKeyOrNone)
{
    const auto key = stripKey (GetParam().note);
    // Both must agree on whether there is a key before expected is dereferenced; for 35 and 97
    // both are empty.
    ASSERT_EQ (key.has_value(), GetParam().expected.has_value());
    if (key)
    {
        EXPECT_EQ (key->black, GetParam().expected->black);
        EXPECT_EQ (key->index, GetParam().expected->index);
    }
}

// The strip runs from note 36 to 96 with 7 white keys to an octave, so 60, two octaves up, has
// index 14. A black key bears the index of the white key just above it: 66 gets 14 + 4 = 18, the
// place of the G at 67.
INSTANTIATE_TEST_SUITE_P (Notes, StripKeyOfNote,
                          ::testing::Values (KeyCase { 35, std::nullopt }, KeyCase { 36, StripKey { false, 0 } },
                                             KeyCase { 37, StripKey { true, 1 } }, KeyCase { 59, StripKey { false, 13 } },
                                             KeyCase { 60, StripKey { false, 14 } }, KeyCase { 66, StripKey { true, 18 } },
                                             KeyCase { 70, StripKey { true, 20 } }, KeyCase { 96, StripKey { false, 35 } },
                                             KeyCase { 97, std::nullopt }));

} // namespace
