/*
 * Pins how a zone is stored as JSON: toVar writes it, fromVar reads it back and brings each value
 * into range. Both take a pack folder, and must be given the same one for a path to survive the
 * trip, since files inside it are written relative to it. An empty juce::File as the folder leaves
 * paths as they are. The tests create no files, so the paths are handled purely as text.
 */
#include "sound/sampler/SampleZone.h"

#include <gtest/gtest.h>

using murmel::PlayMode;
using murmel::SampleZone;

namespace
{
juce::var parse (const char* json) { return juce::JSON::parse (juce::String (json)); }
} // namespace

// Both the order and the number type are part of the format. A gain of 3 held as an int would be
// printed as 3 instead of 3.0, so the var types are checked as well as the text.
TEST (SampleZoneJson, writesTheSixteenKeysInOrderWithTheirTypes)
{
    SampleZone z;
    z.file = "/x/a.wav";
    z.gain = 3.0f; // whole numbers must still be written as numbers
    const auto v = z.toVar ({});

    const juce::StringArray expected { "file", "root", "lowKey", "highKey", "lowVel", "highVel", "start", "end",
                                       "loopStart", "loopEnd", "crossfade", "mode", "release", "gain", "tune", "pan" };
    const auto& props = v.getDynamicObject()->getProperties();
    // Stops the test on a wrong count, so the loop below indexes only properties that exist.
    ASSERT_EQ (props.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (props.getName (i).toString(), expected[i]) << "key " << i;

    EXPECT_TRUE (v["file"].isString());
    for (auto* key : { "root", "lowKey", "highKey", "lowVel", "highVel", "start", "end", "loopStart", "loopEnd", "crossfade", "mode" })
        EXPECT_TRUE (v[key].isInt()) << key;
    EXPECT_TRUE (v["release"].isBool());
    for (auto* key : { "gain", "tune", "pan" })
        EXPECT_TRUE (v[key].isDouble()) << key;

    // Compares the whole text on one line, which also pins the defaults: root 60, keys 0 to 127,
    // velocities 1 to 127 and mode 1, which is sustain.
    EXPECT_EQ (juce::JSON::toString (v, true),
               R"({"file": "/x/a.wav", "root": 60, "lowKey": 0, "highKey": 127, "lowVel": 1, "highVel": 127, )"
               R"("start": 0, "end": 0, "loopStart": 0, "loopEnd": 0, "crossfade": 0, "mode": 1, "release": false, )"
               R"("gain": 3.0, "tune": 0.0, "pan": 0.0})");
}

// A key that is missing takes its default, so a file may leave out whatever it does not change.
TEST (SampleZoneJson, anObjectWithOnlyAFileReadsAsTheDefaultZone)
{
    const auto z = SampleZone::fromVar (parse (R"({"file": "/s/a.wav"})"), {});
    SampleZone expected;
    expected.file = "/s/a.wav";
    EXPECT_EQ (z, expected);
    EXPECT_EQ (z.mode, PlayMode::sustain);

    // Not an object at all: every default, an empty file.
    EXPECT_EQ (SampleZone::fromVar (juce::var (5), {}), SampleZone {});
}


TEST (SampleZoneJson, bringsEveryFieldIntoRange)
{
    // Starts from a default zone and applies one edit. Comparing whole zones then also proves that
    // the fields a case does not mention kept their defaults.
    const auto zone = [] (auto edit) { SampleZone z; edit (z); return z; };
    // Low and high limits are clamped first and then put in order by raising the high one, never
    // by swapping: lowKey 70 with highKey 50 becomes 70 to 70. The same step turns lowKey 200 into
    // 127 to 127. Velocities start at 1, not 0, and a mode outside 0 to 3 goes to the nearest end,
    // so 7 reads as crossfadeLoop.
    const std::vector<std::pair<const char*, SampleZone>> cases {
        { R"({"root": -5})", zone ([] (SampleZone& z) { z.root = 0; }) },
        { R"({"root": 300})", zone ([] (SampleZone& z) { z.root = 127; }) },
        { R"({"lowKey": 200})", zone ([] (SampleZone& z) { z.lowKey = 127; z.highKey = 127; }) },
        { R"({"lowKey": 70, "highKey": 50})", zone ([] (SampleZone& z) { z.lowKey = 70; z.highKey = 70; }) },
        { R"({"lowVel": 0})", zone ([] (SampleZone& z) { z.lowVel = 1; }) },
        { R"({"lowVel": 100, "highVel": 20})", zone ([] (SampleZone& z) { z.lowVel = 100; z.highVel = 100; }) },
        { R"({"highVel": 500})", zone ([] (SampleZone& z) { z.highVel = 127; }) },
        { R"({"start": -4, "end": -1, "loopStart": -2, "loopEnd": -3, "crossfade": -9})", zone ([] (SampleZone&) {}) },
        { R"({"start": 44100, "end": 88200})", zone ([] (SampleZone& z) { z.start = 44100; z.end = 88200; }) },
        { R"({"mode": 7})", zone ([] (SampleZone& z) { z.mode = PlayMode::crossfadeLoop; }) },
        { R"({"mode": -1})", zone ([] (SampleZone& z) { z.mode = PlayMode::oneShot; }) },
        { R"({"release": true})", zone ([] (SampleZone& z) { z.release = true; }) },
        { R"({"gain": 40})", zone ([] (SampleZone& z) { z.gain = 24.0f; }) },
        { R"({"gain": -90.5})", zone ([] (SampleZone& z) { z.gain = -48.0f; }) },
        { R"({"tune": 5000})", zone ([] (SampleZone& z) { z.tune = 1200.0f; }) },
        { R"({"tune": -1300})", zone ([] (SampleZone& z) { z.tune = -1200.0f; }) },
        { R"({"pan": 2})", zone ([] (SampleZone& z) { z.pan = 1.0f; }) },
        { R"({"pan": -1.5})", zone ([] (SampleZone& z) { z.pan = -1.0f; }) },
        // Hand-edited files: numbers beyond the int range and text in number fields.
        { R"({"start": 1e20, "end": -1e20})", zone ([] (SampleZone& z) { z.start = 2147483647; }) },
        { R"({"loopEnd": 99999999999})", zone ([] (SampleZone& z) { z.loopEnd = 2147483647; }) },
        { R"({"root": "64", "gain": "nan"})", zone ([] (SampleZone& z) { z.root = 64; }) },
    };

    for (const auto& [json, expected] : cases)
        EXPECT_EQ (SampleZone::fromVar (parse (json), {}), expected) << json;
}

// Relative paths keep their subfolders, and anything outside the pack stays absolute. Being inside
// is decided by whole folder names: /p/My.murmelX begins with the pack's path, yet is not in it.
TEST (SampleZoneJson, writesFilesInsideThePackFolderRelative)
{
    const juce::File pack ("/p/My.murmel");
    const std::vector<std::tuple<const char*, juce::File, const char*>> cases {
        { "/p/My.murmel/samples/a.wav", pack, "samples/a.wav" },
        { "/p/My.murmel/samples/deep/Piano C3.wav", pack, "samples/deep/Piano C3.wav" },
        { "/p/My.murmel/top.wav", pack, "top.wav" },
        { "/p/Other/a.wav", pack, "/p/Other/a.wav" },
        { "/p/My.murmelX/a.wav", pack, "/p/My.murmelX/a.wav" }, // a sibling whose name starts the same
        { "/p/My.murmel/samples/a.wav", juce::File(), "/p/My.murmel/samples/a.wav" },
        { "", pack, "" },
    };

    for (const auto& [file, folder, written] : cases)
    {
        SampleZone z;
        z.file = file;
        EXPECT_EQ (z.toVar (folder)["file"].toString(), juce::String (written)) << file;
    }
}

// The reverse of writing: a relative path is joined to the pack folder, while one starting with /
// or ~ counts as absolute and is kept. With no folder to join it to, a relative path stays
// relative.
TEST (SampleZoneJson, readsRelativeFilesInsideThePackFolder)
{
    const juce::File pack ("/p/My.murmel");
    const std::vector<std::tuple<const char*, juce::File, juce::String>> cases {
        { "samples/a.wav", pack, "/p/My.murmel/samples/a.wav" },
        { "/abs/a.wav", pack, "/abs/a.wav" },
        { "~/a.wav", pack, "~/a.wav" },
        { "", pack, "/p/My.murmel" },
        { "samples/a.wav", juce::File(), "samples/a.wav" },
    };

    for (const auto& [value, folder, file] : cases)
    {
        // The Ptr shares ownership with the var made below, so the object lives until both are
        // gone.
        juce::DynamicObject::Ptr o = new juce::DynamicObject();
        o->setProperty ("file", value);
        EXPECT_EQ (SampleZone::fromVar (juce::var (o.get()), folder).file, file) << value;
    }
}

// Goes through JSON text, once with an absolute path and once relative to the pack. Each value is
// in range, so clamping changes nothing: mode 3 gives root 39, keys 20 to 87, gain -9.5 and pan
// -0.75. The fractions are multiples of a quarter, which binary and decimal both hold exactly, so
// the zones can be compared for equality.
TEST (SampleZoneJson, roundTripsInRangeZonesOfEveryMode)
{
    const auto pack = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Round.murmel");

    for (int mode = 0; mode < murmel::numPlayModes; ++mode)
    {
        for (const auto& folder : { juce::File(), pack })
        {
            SampleZone z;
            z.file = pack.getChildFile ("samples/Bass " + juce::String (mode) + ".wav").getFullPathName();
            z.root = 36 + mode;
            z.lowKey = 20;
            z.highKey = 90 - mode;
            z.lowVel = 10 + mode;
            z.highVel = 120;
            z.start = 100 * mode;
            z.end = 44100 + mode;
            z.loopStart = 200;
            z.loopEnd = 40000;
            z.crossfade = 512;
            z.mode = (PlayMode) mode;
            z.release = mode % 2 == 1;
            z.gain = -12.5f + (float) mode;
            z.tune = -33.25f;
            z.pan = 0.75f - 0.5f * (float) mode;

            const auto text = juce::JSON::toString (z.toVar (folder));
            EXPECT_EQ (SampleZone::fromVar (juce::JSON::parse (text), folder), z) << text;
        }
    }
}

TEST (PlayMode, namesEachMode)
{
    EXPECT_STREQ (murmel::playModeText (PlayMode::oneShot), "One-shot");
    EXPECT_STREQ (murmel::playModeText (PlayMode::sustain), "Sustain");
    EXPECT_STREQ (murmel::playModeText (PlayMode::loop), "Loop");
    EXPECT_STREQ (murmel::playModeText (PlayMode::crossfadeLoop), "Crossfade Loop");
}
