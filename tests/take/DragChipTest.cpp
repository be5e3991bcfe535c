#include "art/ArtTestSupport.h"
#include "common/PeerHost.h"
#include "common/RepaintRecorder.h"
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

// The file may go at any time, by another program: the chip is told to look again a
// few times a second, and must ask to be drawn again exactly when what it shows is
// no longer so.
TEST_F (DragChipTest, aRefreshRedrawsTheChipWhenItsFileComesOrGoes)
{
    enum Change { untouched, deleted, moved, folderInstead, partPaintedAfterDelete, none, created };
    struct Case { Change change; bool asks; };
    for (auto c : { Case { untouched, false }, Case { deleted, true }, Case { moved, true }, Case { folderInstead, true },
                    Case { partPaintedAfterDelete, true }, Case { none, false }, Case { created, true } })
    {
        take.deleteRecursively();
        (folder / "elsewhere.mid").deleteFile();
        const bool savedBefore = c.change != none && c.change != created;
        if (savedBefore)
        {
            ASSERT_TRUE (take.replaceWithText ("MThd"));
        }
        DragChip fresh;
        fresh.setBounds (0, 0, width, height);
        fresh.setVisible (true);
        fresh.file = take.getFullPathName();
        auto& recorder = murmel::test::RepaintRecorder::attach (fresh);
        paintChip (fresh);
        recorder.take();

        if (c.change == deleted || c.change == partPaintedAfterDelete)
            take.deleteFile();
        if (c.change == moved)
            take.moveFileTo (folder / "elsewhere.mid");
        if (c.change == folderInstead)
        {
            take.deleteFile();
            take.createDirectory();
        }
        if (c.change == created)
            take.replaceWithText ("MThd");
        if (c.change == partPaintedAfterDelete)
            fresh.createComponentSnapshot ({ 0, 0, width, 10 }, true, 1.0f);

        fresh.refresh();
        EXPECT_EQ (! recorder.take().isEmpty(), c.asks) << "change " << c.change;

        // Once drawn whole it is at rest again.
        paintChip (fresh);
        fresh.refresh();
        EXPECT_TRUE (recorder.take().isEmpty()) << "change " << c.change;
    }
}

// The saved chip lights up under the mouse: the window must be asked to draw it when
// the mouse comes and goes, or the light stays as it was.
TEST_F (DragChipTest, theMouseComingAndGoingRedrawsTheChip)
{
    ASSERT_TRUE (take.replaceWithText ("MThd"));
    chip.file = take.getFullPathName();
    murmel::test::PeerHost host (chip, 200, 100);
    chip.setTopLeftPosition (50, 30);
    const auto outside = juce::Point<int> (10, 10), over = chip.getBounds().getCentre();
    host.mouse (outside, false);

    // The window's picture, drawn where the window is asked to draw.
    juce::Image screen (juce::Image::ARGB, 200, 100, true);
    murmel::test::repaintRegion (host, screen, host.getLocalBounds());
    auto drawAsked = [&]
    {
        juce::RectangleList<int> asked;
        for (auto r : host.peer().repaints)
            asked.add (r);
        host.peer().repaints.clear();
        murmel::test::repaintRegion (host, screen, asked);
    };
    auto chipPixels = [&] { return screen.getClippedImage (chip.getBounds()).createCopy(); };
    drawAsked();
    const auto away = chipPixels();

    host.mouse (over, false);
    drawAsked();
    const auto hovered = chipPixels();
    const juce::Rectangle<int> whole (0, 0, width, height);
    EXPECT_GT (murmel::test::differingPixels (away, hovered, whole), 100) << "the chip lights up under the mouse";

    host.mouse (outside, false);
    drawAsked();
    const auto left = chipPixels();
    EXPECT_EQ (murmel::test::differingPixels (away, left, whole), 0) << "and goes back when it leaves";
}

} // namespace
