#include "common/TempFolder.h"
#include "editor/look/Palettes.h"
#include "editor/voice/DragChip.h"

#include <gtest/gtest.h>

namespace
{
using murmel::DragChip;

constexpr int width = 98, height = 44; // the chip's place on the Voice page

juce::Image paintChip (DragChip& chip) { return chip.createComponentSnapshot (chip.getLocalBounds(), true, 1.0f); }

/** Pixels of the caption band that are close to a colour. */
int pixelsNear (const juce::Image& image, juce::Colour colour)
{
    int count = 0;
    for (int y = 15; y < 30; ++y)
        for (int x = 10; x < width - 10; ++x)
        {
            auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                    + std::abs (p.getBlue() - colour.getBlue()) < 24)
                ++count;
        }
    return count;
}

void dragOnce (DragChip& chip)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto now = juce::Time::getCurrentTime();
    juce::MouseEvent drag (source, { 40.0f, 20.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                           0.0f, &chip, &chip, now, { 30.0f, 20.0f }, now, 1, true);
    chip.mouseDrag (drag);
}

class DragChipTest : public ::testing::Test
{
protected:
    void SetUp() override { chip.setSize (width, height); }

    DragChip chip;
    murmel::test::TempFolder folder;
    juce::File take = folder / "Take 2024-05-01 14-03-27.mid";
};

TEST_F (DragChipTest, showsTheTakeOnlyWhileItsFileIsThere)
{
    enum State { none, saved, deleted, folderInstead };
    struct Case { State state; bool mint; };
    for (auto c : { Case { none, false }, Case { saved, true }, Case { deleted, false }, Case { folderInstead, false } })
    {
        take.deleteRecursively();
        chip.file = c.state == none ? juce::String() : take.getFullPathName();
        if (c.state == saved || c.state == deleted)
        {
            ASSERT_TRUE (take.replaceWithText ("MThd"));
        }
        if (c.state == deleted)
            take.deleteFile();
        if (c.state == folderInstead)
            take.createDirectory();

        auto image = paintChip (chip);
        auto pill = image.getPixelAt (width / 2, height - 10); // inside the pill, below the caption
        if (c.mint)
        {
            EXPECT_GT (pixelsNear (image, murmel::col::ink), 20) << "\"DRAG .MID\" in ink, state " << c.state;
            EXPECT_GT (pill.getGreen(), pill.getRed() + 30) << "a mint pill, state " << c.state;
        }
        else
        {
            EXPECT_GT (pixelsNear (image, murmel::col::muted), 20) << "\"no take yet\" in muted, state " << c.state;
            EXPECT_EQ (pill, murmel::col::card2) << "the grey pill, state " << c.state;
        }
        EXPECT_EQ (image.getPixelAt (1, height / 2).getAlpha(), 0) << "nothing outside the pill's area";
    }
}

TEST_F (DragChipTest, aDragThatCannotStartLeavesTheChipReadyForTheNext)
{
    // The chip is on no window here, so the framework cannot start a drag of the file.
    ASSERT_TRUE (take.replaceWithText ("MThd"));
    chip.file = take.getFullPathName();
    dragOnce (chip);
    EXPECT_FALSE (chip.dragging);
    dragOnce (chip);
    EXPECT_FALSE (chip.dragging);
}

TEST_F (DragChipTest, withoutATakeADragDoesNothing)
{
    for (auto path : { juce::String(), take.getFullPathName(), folder.dir.getFullPathName() })
    {
        chip.file = path;
        dragOnce (chip);
        EXPECT_FALSE (chip.dragging) << path;
    }
}

} // namespace
