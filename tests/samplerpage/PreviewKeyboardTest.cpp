// The preview keyboard under the zone grid: the key under a zone plays that zone's note.
#include "PageRig.h"

#include "common/PeerHost.h"

#include "sound/sampler/ZoneGridGeometry.h"

using namespace murmel;
using murmel::test::PeerHost;
using murmel::test::SamplerPage;

namespace
{
constexpr int W = 944; // the grid's and the keyboard's width on the page

int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

/** The grid's one-pixel C line near x: the brightest pixel of the dark grid's row. */
int gridLineNear (const juce::Image& grid, float x, int y)
{
    int best = (int) x;
    for (int i = (int) x - 3; i <= (int) x + 3; ++i)
        if (i >= 0 && i < W && brightness (grid.getPixelAt (i, y)) > brightness (grid.getPixelAt (best, y)))
            best = i;
    return best;
}

/** The left edge of the dark separator line a white key starts with, near x: the
    darkness-weighted middle of the line's pixels, less half its one-pixel width. */
float keyEdgeNear (const juce::Image& keys, float x, int y)
{
    float weight = 0.0f, sum = 0.0f;
    for (int i = (int) x - 4; i <= (int) x + 4; ++i)
        if (i >= 0 && i < W)
        {
            const auto dark = (float) (3 * 255 - brightness (keys.getPixelAt (i, y)));
            weight += dark;
            sum += dark * ((float) i + 0.5f);
        }
    return weight > 0.0f ? sum / weight - 0.5f : -100.0f;
}

/** The key drawn at a point, the black keys lying over the white ones (-1 for none). */
int keyDrawnAt (const juce::MidiKeyboardComponent& keyboard, juce::Point<float> p)
{
    for (bool black : { true, false })
        for (int k = keyboard.getRangeStart(); k <= keyboard.getRangeEnd(); ++k)
            if (juce::MidiMessage::isMidiNoteBlack (k) == black && keyboard.getRectangleForKey (k).contains (p))
                return k;
    return -1;
}
} // namespace

TEST_F (SamplerPage, ThePreviewKeyboardsKeysLieUnderTheirOwnGridColumns)
{
    auto& keyboard = page->keyboard;
    ASSERT_EQ (keyboard.getBounds(), juce::Rectangle<int> (28, 244, W, 48));
    EXPECT_EQ (keyboard.getRangeStart(), 21);
    EXPECT_EQ (keyboard.getRangeEnd(), 108);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 21) << "all 88 keys are in view";

    const auto grid = snapshot (page->grid);
    const auto keys = snapshot (keyboard);
    const int lowerHalf = 30; // under the black keys (24 long), above the C names
    for (int c = 24; c <= 108; c += 12)
    {
        SCOPED_TRACE (c);
        const auto column = zonegrid::keyLeft (c, (float) W);
        EXPECT_NEAR (keyEdgeNear (keys, column, lowerHalf), (float) gridLineNear (grid, column, 4), 1.0f);
    }

    // Where the black keys are too, the middle of every column is its own key.
    for (int k = 21; k <= 108; ++k)
    {
        const auto middle = (zonegrid::keyLeft (k, (float) W) + zonegrid::keyRight (k, (float) W)) / 2.0f;
        EXPECT_EQ (keyDrawnAt (keyboard, { middle, 10.0f }), k) << "column of key " << k;
    }

    // No blank strip: the top C is the last key and reaches the right edge.
    EXPECT_EQ (keyDrawnAt (keyboard, { (float) W - 0.5f, (float) lowerHalf }), 108);
    EXPECT_EQ (keys.getPixelAt (W - 1, lowerHalf), keys.getPixelAt (W - 5, lowerHalf)) << "the top C's key, drawn to the edge";
    EXPECT_LT (brightness (keys.getPixelAt ((int) zonegrid::keyLeft (108, (float) W), lowerHalf)), 3 * 250)
        << "the top C's separator at its column";
}

// A press that brings the window back from a dialog (the file chooser): the window
// system gives the window the focus at the press, so the key takes it, and the
// window's focus-in arrives just after and hands the focus on as the framework does:
// to the control the window remembers, or to the window itself (a top-level window
// wants the focus). Whatever had the focus before, the note sounds until the release.
TEST_F (SamplerPage, APressOnThePreviewKeyboardSoundsUntilItsReleaseWhereverTheFocusGoes)
{
    auto& keyboard = page->keyboard;
    struct Case
    {
        const char* focusedBefore;
        juce::Component* control; // nullptr: the window itself
    };
    const Case cases[] { { "the window", nullptr }, { "ADD SAMPLES", &page->addButton }, { "the zone grid", &page->grid } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.focusedBefore);
        PeerHost host (*page, 1000, 646);
        host.setWantsKeyboardFocus (true);
        (c.control != nullptr ? c.control : static_cast<juce::Component*> (&host))->grabKeyboardFocus();

        host.peer().focused = false; // the dialog has the focus
        host.peer().handleFocusLoss();
        host.peer().focused = true; // the press asks for it back, and has it at once

        const auto key = keyboard.getRectangleForKey (60);
        const auto at = host.getLocalPoint (&keyboard, juce::Point<float> (key.getCentreX(), key.getBottom() - 6.0f)).roundToInt();
        host.mouse (at, true);
        ASSERT_TRUE (processor->keyboardState.isNoteOn (1, 60)) << "the press plays middle C";
        host.peer().handleFocusGain(); // the window's focus-in, after the press
        pump (100);
        EXPECT_TRUE (processor->keyboardState.isNoteOn (1, 60)) << "the key is let go while the mouse still holds it";

        host.mouse (at, false);
        EXPECT_FALSE (processor->keyboardState.isNoteOn (1, 60)) << "the release ends the note";
    }
}
