/*
 * Checks the preset bank against tables written out here by hand, so a change to a row has to be
 * made in both places. One table walks the bank in index order and fixes name, category and
 * engine; another fixes ten chosen rows down to the last float; a third only bounds the numeric
 * fields. The tests share the section table and the short engine names, and none of them writes to
 * the bank. The last test edits a copy of a row to find where the filter gets switched on.
 */
#include "sound/synth/PresetBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace murmel
{
namespace
{

// Building a std::string from a null pointer is undefined, so a null name becomes visible text
// that fails the comparison and shows up in the message.
std::string str (const char* s) { return s == nullptr ? std::string ("<null>") : std::string (s); }

TEST (PresetBank, HasOneHundredRowsAndMatchingNames)
{
    ASSERT_EQ (presets().size(), 100u);
    EXPECT_EQ (numPatches, 100);
    EXPECT_EQ ((int) presets().size(), numPatches);

    const auto& names = patchNames();
    // An ASSERT, because the loop below indexes the presets with positions taken from the name
    // list; differing sizes must end the test before that.
    ASSERT_EQ (names.size(), presets().size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (names[i], presets()[i].name) << i;

    EXPECT_STREQ (names.front(), "Off");
    EXPECT_STREQ (names.back(), "Laser Zap");
}

// Compares addresses, not contents: both functions have to hand out one lasting object, so a
// reference or row pointer taken from one call still matches the next. Returning a freshly built
// list, even an equal one, would fail here.
TEST (PresetBank, RepeatedCallsReturnTheSameObjects)
{
    EXPECT_EQ (&presets(), &presets());
    EXPECT_EQ (&patchNames(), &patchNames());
    EXPECT_EQ (presets().data(), presets().data());
}

// A run of neighbouring rows that share one category. The start index could be derived from the
// sections before it; stating it as well makes a row added or dropped in one section show up at
// the next heading. Pianos start at 5 and hold eight rows, so Keys must start at 13.
struct Section
{
    const char* category;
    int first;
    std::vector<std::pair<const char*, SynthEngine>> rows;
};

// These short names keep the section table narrow, and the later tests use them as map keys and in
// the expected rows.
const SynthEngine sub = SynthEngine::subtractive, fm = SynthEngine::fm, organ = SynthEngine::organ,
                  pluck = SynthEngine::pluck, piano = SynthEngine::piano, b808 = SynthEngine::bass808;

// The order of sections and of rows inside them is the bank order, since the test derives each
// index by counting. Inserting a row moves the start of each later section and the indices used by
// the exact-value test further down.
const std::vector<Section>& sections()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<Section> s {
        { "", 0, { { "Off", SynthEngine::off } } },
        { "Murmel Classics", 1, { { "Candy Lead", sub }, { "Taffy Pad", sub }, { "808 Bass", b808 }, { "Bubble Pluck", fm } } },
        { "Pianos", 5, { { "Grand Piano", piano }, { "Bright Piano", piano }, { "Felt Piano", piano }, { "Upright Piano", piano },
                         { "Honky Tonk", piano }, { "Lofi Piano", piano }, { "Toy Piano", fm }, { "Ballad Piano", piano } } },
        { "Keys", 13, { { "Electric Piano", fm }, { "Suitcase EP", fm }, { "Wurly", fm }, { "Clav", sub }, { "Vibraphone", fm }, { "Marimba", fm } } },
        { "Organs", 19, { { "Drawbar Organ", organ }, { "Church Organ", organ }, { "Rock Organ", organ }, { "Candy Organ", organ } } },
        { "Synth Leads", 23, { { "Saw Lead", sub }, { "Square Lead", sub }, { "Chip Lead", sub }, { "Soft Sine Lead", sub }, { "Whistle", sub },
                               { "Glide Lead", sub }, { "Acid Lead", sub }, { "Hyper Lead", sub }, { "Brass Lead", sub } } },
        { "Pads", 32, { { "Warm Pad", sub }, { "Supersaw Pad", sub }, { "Glass Pad", fm }, { "Choir Pad", sub }, { "Dream Pad", sub },
                        { "String Pad", sub }, { "Lofi Pad", sub } } },
        { "Bass", 39, { { "Synth Bass", sub }, { "Sub Bass", sub }, { "Reese Bass", sub }, { "Acid Bass", sub }, { "Pluck Bass", sub }, { "Wobble Bass", sub } } },
        { "808s", 45, { { "808 Clean", b808 }, { "808 Long Glide", b808 }, { "808 Distorted", b808 }, { "808 Punchy", b808 },
                        { "808 Sub Boom", b808 }, { "808 Tight", b808 }, { "808 Growl", b808 }, { "808 Trap Slide", b808 } } },
        { "Plucks", 53, { { "Guitar Pluck", pluck }, { "Harp", pluck }, { "Nylon Pluck", pluck }, { "Kalimba", fm }, { "Modern Pluck", sub } } },
        { "Bells & Mallets", 58, { { "Bell", fm }, { "Music Box", fm }, { "Glockenspiel", fm }, { "Tubular Bell", fm }, { "Crystal", fm }, { "Steel Drum", fm } } },
        { "Strings & Brass", 64, { { "Strings", sub }, { "Pizzicato", pluck }, { "Synth Brass", sub }, { "Flute", sub } } },
        { "Modern", 68, { { "Future Bass Saw", sub }, { "Hyperpop Lead", sub }, { "Trap Bell", fm }, { "Lofi Keys", fm }, { "Vapor Pad", sub },
                          { "House Stab", sub }, { "Vocal Ooh", sub }, { "Pluck Chord", sub }, { "Neo Soul Keys", fm }, { "Drill Glide", b808 } } },
        { "Rap & Club", 78, { { "Motor City Piano", piano }, { "Motor City 808", b808 }, { "Motor City Bounce Bass", sub }, { "Brew City Bell", fm },
                              { "Brew City Flute", sub }, { "Brew City Glide 808", b808 }, { "Rage Lead", sub }, { "Rage Supersaw", sub },
                              { "Vamp Bell", fm }, { "Plugg Bell", sub }, { "Pluggnb Keys", fm }, { "Underground Glitch Lead", sub },
                              { "Dirty Slide 808", b808 }, { "Cartoon Melodica", sub }, { "Wonky Organ", organ }, { "Dusty Synth Bass", sub },
                              { "Robot Disco Lead", sub }, { "Filter House Chords", sub }, { "Disco Funk Bass", sub } } },
        { "Kawaii FX", 97, { { "Kawaii Chime", fm }, { "Bubble Pop", fm }, { "Laser Zap", b808 } } },
    };
    return s;
}

// Walks the table with one running index that is never reset between sections, so the bank is
// compared as a single sequence without gaps.
TEST (PresetBank, RowsHaveTheTabledNamesCategoriesAndEngines)
{
    int expectedIndex = 0;
    for (const auto& section : sections())
    {
        EXPECT_EQ (section.first, expectedIndex) << section.category;
        for (const auto& [name, engine] : section.rows)
        {
            // Stops the test when the bank is shorter than the table; the next line would
            // otherwise read past its end.
            ASSERT_LT (expectedIndex, (int) presets().size());
            const auto& p = presets()[(size_t) expectedIndex];
            // Going through std::string compares the text. Two char pointers would compare by
            // address and could differ for equal names.
            EXPECT_EQ (str (p.name), name) << "row " << expectedIndex;
            EXPECT_EQ (str (p.category), section.category) << "row " << expectedIndex;
            EXPECT_EQ (p.engine, engine) << "row " << expectedIndex << " " << name;
            ++expectedIndex;
        }
    }
    // The last section starts at 97 and has three rows, so the count must end at 100; this also
    // catches a row lost from the table itself.
    EXPECT_EQ (expectedIndex, 100);
}

TEST (PresetBank, EngineCountsAndUniqueNames)
{
    std::map<SynthEngine, int> counts;
    std::set<std::string> names;
    int monoRows = 0;
    for (const auto& p : presets())
    {
        // The map creates a missing engine with a count of zero, so an engine that no row uses is
        // reported as 0 below.
        ++counts[p.engine];
        names.insert (str (p.name));
        monoRows += p.mono ? 1 : 0;
    }
    // The seven engine counts add up to 100 (45 + 23 + 14 + 8 + 5 + 4 + 1). In a bank of 100 rows
    // that leaves no room for a row with some other engine value.
    EXPECT_EQ (counts[sub], 45);
    EXPECT_EQ (counts[fm], 23);
    EXPECT_EQ (counts[b808], 14);
    EXPECT_EQ (counts[piano], 8);
    EXPECT_EQ (counts[organ], 5);
    EXPECT_EQ (counts[pluck], 4);
    EXPECT_EQ (counts[SynthEngine::off], 1);
    // The set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ (names.size(), presets().size());
    EXPECT_EQ (monoRows, 21);
}

TEST (PresetBank, EveryRowStaysInsideTheBankSpans)
{
    // A pointer to member lets one loop read a different float field on each pass, with the label
    // saying which one failed. Both limits are inclusive: a resonance of exactly 0.85 passes.
    struct Span { const char* field; float Preset::*member; float lo, hi; };
    // These spans bound the bank as a whole, not one engine, so a row may pass here with a value
    // its engine makes no use of. A new preset outside a span needs the span widened along with
    // it.
    const Span spans[] = {
        { "osc2Semitones", &Preset::osc2Semitones, -12, 36 }, { "osc2Cents", &Preset::osc2Cents, 0, 25 },
        { "osc2Level", &Preset::osc2Level, 0, 1 }, { "unisonDetune", &Preset::unisonDetune, 0, 45 },
        { "fmRatio", &Preset::fmRatio, 1, 7 }, { "fmIndex", &Preset::fmIndex, 0, 4 },
        { "modDecay", &Preset::modDecay, 0.02f, 3.5f }, { "cutoff", &Preset::cutoff, 300, 18000 },
        { "resonance", &Preset::resonance, 0, 0.85f }, { "filterEnvAmount", &Preset::filterEnvAmount, 0, 7000 },
        { "keyTracking", &Preset::keyTracking, 0, 0.8f }, { "filterEnvDecay", &Preset::filterEnvDecay, 0.08f, 1.2f },
        { "attack", &Preset::attack, 0.001f, 0.8f }, { "decay", &Preset::decay, 0.1f, 4 },
        { "sustain", &Preset::sustain, 0, 1 }, { "release", &Preset::release, 0.05f, 2 },
        { "vibratoRate", &Preset::vibratoRate, 0.5f, 11 }, { "vibratoDepth", &Preset::vibratoDepth, 0, 0.25f },
        { "glideTime", &Preset::glideTime, 0, 0.22f }, { "drive", &Preset::drive, 0, 7 },
        { "gain", &Preset::gain, 0.5f, 1.3f }, { "noise", &Preset::noise, 0, 0.7f },
        { "filterLfoRate", &Preset::filterLfoRate, 0, 4 }, { "filterLfoDepth", &Preset::filterLfoDepth, 0, 2.2f },
        { "pianoBrightness", &Preset::pianoBrightness, 0.45f, 1.6f }, { "pianoDecay", &Preset::pianoDecay, 0.7f, 1.3f },
        { "pianoDetune", &Preset::pianoDetune, 0.8f, 9 },
    };
    for (const auto& p : presets())
    {
        // Adds the row's name to each failure below, since the messages themselves give only the
        // field.
        SCOPED_TRACE (str (p.name));
        for (const auto& s : spans)
        {
            EXPECT_GE (p.*s.member, s.lo) << s.field;
            EXPECT_LE (p.*s.member, s.hi) << s.field;
        }
        // The waves are checked by their numeric value, so reordering the Wave enum changes what
        // these lines accept. The two oscillators have different sets: 7 is allowed for the second
        // but fails for the first, while 4 and 5 are the other way round.
        const auto osc1 = (int) p.osc1Wave, osc2 = (int) p.osc2Wave;
        EXPECT_TRUE (osc1 >= 0 && osc1 <= 5) << "osc1Wave " << osc1;
        EXPECT_TRUE ((osc2 >= 0 && osc2 <= 3) || osc2 == 7) << "osc2Wave " << osc2;
        EXPECT_TRUE (p.unisonVoices == 1 || p.unisonVoices == 3 || p.unisonVoices == 5 || p.unisonVoices == 7) << p.unisonVoices;
        for (float d : p.drawbars)
        {
            EXPECT_GE (d, 0.0f);
            EXPECT_LE (d, 1.0f);
        }
        EXPECT_NE (p.category, nullptr);
        // Compares two booleans, so it holds in both directions: the row named Off must have an
        // empty category, and a row with any other name must not.
        EXPECT_EQ (p.category[0] == '\0', std::strcmp (p.name, "Off") == 0);
    }
}

// The rows other parts of the system name, field for field.
TEST (PresetBank, NamedRowsHaveTheirExactValues)
{
    using W = Wave;
    // The rows are filled by position, so their values must follow the member order of Preset; a
    // member inserted in the middle would shift the values after it. Empty braces for the drawbars
    // set them to zero, and only the organ row lists all seven.
    const Preset expected[] = {
        { "Off", "", SynthEngine::off, W::saw, W::none, 0, 0, 0, 1, 0, 1, 0, 0.5, 18000, 0, 0, 0.5, 0.3, 0.005, 0.3, 0.8, 0.2, 5.5, 0, 0, false, 0, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "Candy Lead", "Murmel Classics", sub, W::saw, W::square, 0, 10, 0.7, 1, 0, 1, 0, 0.5, 900, 0.15, 4500, 0.5, 0.25, 0.005, 0.2, 0.7, 0.12, 5.5, 0, 0, false, 0, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "Taffy Pad", "Murmel Classics", sub, W::triangle, W::sine, 12.04, 0, 0.5, 1, 0, 1, 0, 0.5, 18000, 0, 0, 0.5, 0.3, 0.12, 0.3, 0.85, 0.6, 5.5, 0, 0, false, 0, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "808 Bass", "Murmel Classics", b808, W::saw, W::none, 0, 0, 0, 1, 0, 1, 0, 0.04, 18000, 0, 0, 0.5, 0.3, 0.002, 1.4, 0.25, 0.25, 5.5, 0, 0.05, true, 2.2, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "Bubble Pluck", "Murmel Classics", fm, W::saw, W::none, 0, 0, 0, 1, 0, 2, 1.8, 0.25, 18000, 0, 0, 0.5, 0.3, 0.002, 0.28, 0, 0.12, 5.5, 0, 0, false, 0, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "Grand Piano", "Pianos", piano, W::saw, W::none, 0, 0, 0, 1, 0, 1, 0, 0.5, 18000, 0, 0, 0.5, 0.3, 0.001, 1, 1, 0.35, 5.5, 0, 0, false, 0, 1.1, 0.5, 0, 0, {}, 1, 1, 1.2 },
        { "Electric Piano", "Keys", fm, W::sine, W::sine, 26, 0, 0.08, 1, 0, 1, 1.6, 0.7, 18000, 0, 0, 0.5, 0.3, 0.002, 2.2, 0.25, 0.35, 5.5, 0, 0, false, 0, 1, 0, 0, 0, {}, 1, 1, 1 },
        { "Drawbar Organ", "Organs", organ, W::saw, W::none, 0, 0, 0, 1, 0, 1, 0, 0.5, 18000, 0, 0, 0.5, 0.3, 0.004, 0.1, 1, 0.06, 6.2, 0.04, 0, false, 0, 1, 0, 0, 0, { 0.8, 1, 0.8, 0.5, 0.3, 0, 0.2 }, 1, 1, 1 },
        { "Supersaw Pad", "Pads", sub, W::saw, W::none, 0, 0, 0, 7, 40, 1, 0, 0.5, 4800, 0.05, 0, 0.5, 0.3, 0.25, 0.6, 0.9, 1, 5.5, 0, 0, false, 0, 0.8, 0, 0, 0, {}, 1, 1, 1 },
        { "Guitar Pluck", "Plucks", pluck, W::saw, W::none, 0, 0, 0, 1, 0, 1, 0.55, 2.2, 18000, 0, 0, 0.5, 0.3, 0.005, 0.3, 0.8, 0.2, 5.5, 0, 0, false, 0, 1.2, 0, 0, 0, {}, 1, 1, 1 },
    };
    // Bank indices of the expected rows, in the same order: the seventh entry, 13, belongs to
    // Electric Piano, the first row of Keys. The loop runs over this list, so a row added to one
    // list must be added to the other.
    const int rows[] = { 0, 1, 2, 3, 4, 5, 13, 19, 33, 53 };

    for (size_t n = 0; n < std::size (rows); ++n)
    {
        const auto& a = presets()[(size_t) rows[n]];
        const auto& e = expected[n];
        SCOPED_TRACE (str (e.name));
        EXPECT_EQ (str (a.name), str (e.name));
        EXPECT_EQ (str (a.category), str (e.category));
        EXPECT_EQ (a.engine, e.engine);
        EXPECT_EQ (a.osc1Wave, e.osc1Wave);
        EXPECT_EQ (a.osc2Wave, e.osc2Wave);
        EXPECT_EQ (a.unisonVoices, e.unisonVoices);
        EXPECT_EQ (a.mono, e.mono);
        // The floats are compared for exact equality, as both sides should be the same constant
        // rounded to float. A failure prints the position in this list counted from zero, so float
        // field 7 is the cutoff. A new float member is not compared until it is added here.
        const float Preset::*floats[] = {
            &Preset::osc2Semitones, &Preset::osc2Cents, &Preset::osc2Level, &Preset::unisonDetune, &Preset::fmRatio,
            &Preset::fmIndex, &Preset::modDecay, &Preset::cutoff, &Preset::resonance, &Preset::filterEnvAmount,
            &Preset::keyTracking, &Preset::filterEnvDecay, &Preset::attack, &Preset::decay, &Preset::sustain,
            &Preset::release, &Preset::vibratoRate, &Preset::vibratoDepth, &Preset::glideTime, &Preset::drive,
            &Preset::gain, &Preset::noise, &Preset::filterLfoRate, &Preset::filterLfoDepth, &Preset::pianoBrightness,
            &Preset::pianoDecay, &Preset::pianoDetune,
        };
        for (size_t f = 0; f < std::size (floats); ++f)
            EXPECT_EQ (a.*floats[f], e.*floats[f]) << "float field " << f;
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ (a.drawbars[d], e.drawbars[d]) << "drawbar " << d;
    }
}

TEST (PresetBank, FilterIsSkippedOnlyForOpenUnmodulatedCutoff)
{
    // A copy, so the edits below leave the shared bank as it was. Each case overwrites all three
    // fields, so the row's own cutoff, envelope and LFO values play no part.
    Preset p = presets()[1];
    // The cutoff limit is inclusive: 17000 still counts as open and 16999 does not. Any envelope
    // amount or LFO depth brings the filter in even at 18000, because modulation could pull the
    // cutoff down.
    const struct { float cutoff, envAmount, lfoDepth; bool filtered; } cases[] = {
        { 18000, 0, 0, false }, { 17000, 0, 0, false }, { 16999, 0, 0, true },
        { 18000, 10, 0, true }, { 18000, 0, 0.1f, true }, { 900, 0, 0, true },
    };
    for (const auto& c : cases)
    {
        p.cutoff = c.cutoff;
        p.filterEnvAmount = c.envAmount;
        p.filterLfoDepth = c.lfoDepth;
        EXPECT_EQ (usesFilter (p), c.filtered) << c.cutoff << " " << c.envAmount << " " << c.lfoDepth;
    }
}

} // namespace
} // namespace murmel
