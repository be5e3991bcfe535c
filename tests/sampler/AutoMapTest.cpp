/*
 * Checks how sample files are spread over the keyboard: first the note read from a single file
 * name, then the key and velocity ranges autoMap gives a whole list. Its arguments after the files
 * are the start key for names without a note and the lowest and highest velocity to fill. The
 * files are only paths and are never created, so the names alone decide the result. Zones are
 * compared in order, because sorting by note and keeping the given order within a note are part of
 * what is tested.
 */
#include "sound/sampler/AutoMap.h"

#include <gtest/gtest.h>

using namespace murmel;

namespace
{
juce::Array<juce::File> filesNamed (std::initializer_list<const char*> names)
{
    juce::Array<juce::File> files;
    for (auto* name : names)
        files.add (juce::File ("/samples").getChildFile (name));
    return files;
}

// The expected tables fill this by position, so the order of the fields matters.
struct Mapped
{
    const char* name;
    int root, lowKey, highKey, lowVel, highVel;
};

void expectZones (const std::vector<SampleZone>& zones, const std::vector<Mapped>& expected)
{
    // The loop below indexes both lists with one counter, so unequal sizes have to stop here.
    ASSERT_EQ (zones.size(), expected.size());
    for (size_t i = 0; i < zones.size(); ++i)
    {
        const auto& z = zones[i];
        const auto& e = expected[i];
        SCOPED_TRACE (e.name);
        EXPECT_EQ (juce::File (z.file).getFileName(), e.name);
        EXPECT_EQ (z.root, e.root);
        EXPECT_EQ (z.lowKey, e.lowKey);
        EXPECT_EQ (z.highKey, e.highKey);
        EXPECT_EQ (z.lowVel, e.lowVel);
        EXPECT_EQ (z.highVel, e.highVel);
    }
}
} // namespace

struct NameCase
{
    const char* fileName;
    // Empty when the name holds no usable note, which differs from note 0, the result for C-2.
    std::optional<int> note;
};

TEST (NoteFromFileName, readsNoteNamesAndNumbersAsTheNamesWriteThem)
{
    // Octaves count from C-2 = 0, so a note is 12 * (octave + 2) plus its step: A#4 is 72 + 10 =
    // 82. A number may have a leading zero, as in 060, but 0042 is refused. In "Take 7 C5" the
    // note name wins over the number before it.
    const std::vector<NameCase> cases {
        { "C3.wav", 60 },           { "C-2.wav", 0 },          { "A#4.wav", 82 },
        { "BB1.wav", 46 },          { "bb1.wav", 46 },         { "E-1.wav", 16 },
        { "Cs3.aif", 61 },          { "G8.wav", 127 },         { "G#8.wav", {} },       // 128 is no note
        { "Piano C3.wav", 60 },     { "Bass_E1.flac", 40 },    { "PianoC3.wav", {} },
        { "Piano_060.wav", 60 },    { "Kick 36.wav", 36 },     { "Snare 38 soft.wav", 38 },
        { "A10.wav", {} },          { "B.wav", {} },           { "Pad  Soft.wav", {} },
        { "Kick 128.wav", {} },     { "Hit 0042.wav", {} },    { "Bass.wav", {} },
        { "Abba.wav", {} },         { "Ab2.wav", 56 },         { "Lead (F#2).ogg", 54 },
        { "C3 Piano.wav", 60 },     { "Pad-C4.wav", 72 },      { "Pad.C4.wav", 72 },
        { "Brass C4 soft.wav", 72 }, { "x C-1.wav", 12 },      { "Take 7 C5.wav", 84 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (noteFromFileName (juce::File ("/s").getChildFile (c.fileName)), c.note) << c.fileName;
}

TEST (AutoMap, notesShareTheKeyboardAndEachCoversAllVelocities)
{
    // Neighbours split at the middle of their roots, with the middle key going to the lower one:
    // (60 + 72) / 2 = 66, so the next zone starts at 67. The outer zones reach 12 keys further,
    // down to 48 and up to 96.
    expectZones (autoMap (filesNamed ({ "Piano C4.wav", "Piano C3.wav", "Piano C5.wav" }), 50, 1, 127),
                 { { "Piano C3.wav", 60, 48, 66, 1, 127 },
                   { "Piano C4.wav", 72, 67, 78, 1, 127 },
                   { "Piano C5.wav", 84, 79, 96, 1, 127 } });
}

TEST (AutoMap, filesWithoutANoteCountUpFromTheStartKey)
{
    // With roots 21 and 22 the middle rounds down to 21, so the first zone ends on its own root.
    expectZones (autoMap (filesNamed ({ "Pad.wav", "Strings.wav" }), 21, 1, 127),
                 { { "Pad.wav", 21, 9, 21, 1, 127 }, { "Strings.wav", 22, 22, 34, 1, 127 } });

    // A doubled separator leaves an empty token, which is no number.
    expectZones (autoMap (filesNamed ({ "Pad  Soft.wav" }), 50, 1, 127), { { "Pad  Soft.wav", 50, 0, 127, 1, 127 } });

    // The counter is limited when used, so files past key 127 all land there.
    const auto high = autoMap (filesNamed ({ "a.wav", "b.wav", "c.wav" }), 126, 1, 127);
    ASSERT_EQ (high.size(), 3u);
    EXPECT_EQ (high[0].root, 126);
    EXPECT_EQ (high[1].root, 127);
    EXPECT_EQ (high[2].root, 127);
}

TEST (AutoMap, filesOnOneNoteBecomeVelocityLayersSoftestFirstInDropOrder)
{
    // A single root covers all keys. The 127 velocities do not halve evenly and the later layer
    // gets the extra one, 63 against 64; in the band from 97 to 127 below, the split is 15 against
    // 16.
    expectZones (autoMap (filesNamed ({ "Snare 38 soft.wav", "Snare 38 hard.wav" }), 50, 1, 127),
                 { { "Snare 38 soft.wav", 38, 0, 127, 1, 63 }, { "Snare 38 hard.wav", 38, 0, 127, 64, 127 } });

    // Mixed: notes sorted stably, layers inside the band a drop gave.
    expectZones (autoMap (filesNamed ({ "Hat 42 b.wav", "Kick 36.wav", "Hat 42 a.wav" }), 50, 97, 127),
                 { { "Kick 36.wav", 36, 24, 39, 97, 127 },
                   { "Hat 42 b.wav", 42, 40, 54, 97, 111 },
                   { "Hat 42 a.wav", 42, 40, 54, 112, 127 } });
}

TEST (AutoMap, moreLayersThanVelocitiesStillGiveEveryLayerAVelocity)
{
    juce::Array<juce::File> files;
    // 40 layers in a band of 31 velocities cannot each have one of their own, so some have to
    // share.
    for (int i = 0; i < 40; ++i)
        files.add (juce::File ("/s").getChildFile ("Tom 45 take " + juce::String (i) + ".wav"));

    const auto zones = autoMap (files, 50, 1, 31);
    ASSERT_EQ (zones.size(), 40u);
    for (const auto& z : zones)
    {
        // A range whose top lay below its bottom could never be played.
        EXPECT_GE (z.highVel, z.lowVel) << z.file;
        EXPECT_GE (z.lowVel, 1);
        EXPECT_LE (z.highVel, 31);
    }
    EXPECT_EQ (zones.back().highVel, 31) << "the loudest layer reaches the top of the band";
}

TEST (AutoMap, noFilesGiveNoZonesAndOtherFieldsStayAtTheirDefaults)
{
    EXPECT_TRUE (autoMap ({}, 50, 1, 127).empty());

    const auto zones = autoMap (filesNamed ({ "Piano C3.wav" }), 50, 1, 127);
    ASSERT_EQ (zones.size(), 1u);
    // Starts from a default zone and sets two fields, so the comparison of whole zones notices a
    // change in other compared fields as well.
    auto expected = SampleZone {};
    expected.file = "/samples/Piano C3.wav";
    expected.root = 60;
    EXPECT_EQ (zones[0], expected);
}
