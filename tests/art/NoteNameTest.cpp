/*
 * Pins the note naming: 60 is C3 (60 / 12 - 2 = 3), negative numbers give a dash, and 128
 * continues as G#8 instead of stopping at 127.
 */
#include "editor/look/NoteName.h"

#include <gtest/gtest.h>

namespace
{
struct NoteCase
{
    int note;
    const char* name;
};

TEST (NoteName, NamesNotesFromC2Upwards)
{
    const NoteCase cases[] = { { -1, "-" }, { -60, "-" }, { 0, "C-2" }, { 11, "B-2" }, { 12, "C-1" },
                               { 13, "C#-1" }, { 24, "C0" }, { 36, "C1" }, { 60, "C3" }, { 69, "A3" },
                               { 70, "A#3" }, { 127, "G8" }, { 128, "G#8" } };
    for (const auto& c : cases)
        EXPECT_EQ (murmel::noteName (c.note), juce::String (c.name)) << "note " << c.note;
}
} // namespace
