#include "editor/Editor.h"
#include "editor/Page.h"
#include "editor/Tabs.h"
#include "processor/MurmelProcessor.h"

#include "EditorPages.h"
#include "art/ArtTestSupport.h"
#include "common/RepaintRecorder.h"
#include "common/TimerDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// The editor's frame against pictures painted by the straightforward renderer that
// drew every layer on every frame. The caches, the opaque pages and the redrawn spark
// patches must give the same picture.
//
// The pages here are the empty cards every page started as, so these pictures stay
// valid while the real pages grow: the real pages are hidden and a card page takes the
// shown page's place. To paint the references again (only when the editor's own
// drawing is meant to change): MURMEL_WRITE_REFERENCES=1 test_editor --gtest_filter='EditorFrame*'
namespace
{
using murmel::Editor;
using murmel::Processor;
using murmel::test::tabButton;

/** The card a page shows before it has anything else. */
class CardPage final : public murmel::Page
{
public:
    explicit CardPage (int tabIndex) : tab (tabIndex) {}

    void show (int tabIndex)
    {
        tab = tabIndex;
        invalidateStatic();
    }

private:
    void paintStatic (juce::Graphics& g) override
    {
        murmel::paintEmptyCard (g, getLocalBounds(), murmel::tabSpecs()[(size_t) tab]);
    }

    int tab;
};

struct FrameCase
{
    const char* name;
    int tab;
    int ticks;
    bool reduceMotion;
};

void PrintTo (const FrameCase& c, std::ostream* os) { *os << c.name; }

juce::File referenceFile (const FrameCase& c)
{
    return juce::File (MURMEL_TEST_DATA_DIR).getChildFile ("editor-frames").getChildFile (juce::String (c.name) + ".png");
}

/** Largest difference of any channel at any pixel, and how many pixels differ at all. */
struct Difference
{
    int largest = 0;
    int pixels = 0;
};

Difference compare (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour (x, y), pb = db.getPixelColour (x, y);
            const auto channel = std::max ({ std::abs (pa.getRed() - pb.getRed()), std::abs (pa.getGreen() - pb.getGreen()),
                                             std::abs (pa.getBlue() - pb.getBlue()), std::abs (pa.getAlpha() - pb.getAlpha()) });
            d.largest = std::max (d.largest, channel);
            d.pixels += channel > 0 ? 1 : 0;
        }
    }
    return d;
}

class EditorFrame : public ::testing::TestWithParam<FrameCase>
{
protected:
    void SetUp() override { ::setenv ("MURMEL_REDUCE_MOTION", GetParam().reduceMotion ? "1" : "0", 1); }
    void TearDown() override { ::unsetenv ("MURMEL_REDUCE_MOTION"); }

    /** The editor with the case's tab selected and a card page in the shown page's place. */
    juce::Image paintFrame()
    {
        Editor editor (processor);
        editor.stopTimer();
        auto* button = tabButton (editor, GetParam().tab);
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick();

        CardPage card (GetParam().tab);
        for (auto* child : editor.getChildren())
            if (auto* page = dynamic_cast<murmel::Page*> (child); page != nullptr && page->isVisible())
            {
                card.setBounds (page->getBounds());
                page->setVisible (false);
                editor.addAndMakeVisible (card);
                card.toBehind (page);
            }

        for (int i = 0; i < GetParam().ticks; ++i)
            editor.timerCallback();

        auto frame = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        editor.removeChildComponent (&card);
        return frame;
    }

    Processor processor;
};

TEST_P (EditorFrame, MatchesTheReferencePicture)
{
    const auto frame = paintFrame();
    const auto file = referenceFile (GetParam());

    if (std::getenv ("MURMEL_WRITE_REFERENCES") != nullptr)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (frame, out));
        return;
    }

    const auto reference = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (reference.isValid()) << file.getFullPathName();
    ASSERT_EQ (reference.getBounds(), frame.getBounds());

    const auto difference = compare (frame.convertedToFormat (juce::Image::ARGB), reference.convertedToFormat (juce::Image::ARGB));
    EXPECT_EQ (difference.largest, 0) << difference.pixels << " pixels differ";
}

TEST (EditorFramePage, AStaticLayerDrawnAgainReplacesWhatTheEditorBakedUnderIt)
{
    Processor processor;
    auto frameWith = [&] (CardPage& card, Editor& editor)
    {
        for (auto* child : editor.getChildren())
            if (dynamic_cast<murmel::Page*> (child) != nullptr && child != &card)
                child->setVisible (false);
        card.setBounds (0, 74, 1000, 646);
        editor.addAndMakeVisible (card);
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    };

    Editor first (processor);
    CardPage card (0);
    const auto before = frameWith (card, first);
    EXPECT_TRUE (card.isOpaque()) << "a page on the editor paints what lies under it itself";

    card.show (2);
    const auto after = frameWith (card, first);
    first.removeChildComponent (&card);

    Editor second (processor);
    CardPage fresh (2);
    const auto expected = frameWith (fresh, second);
    second.removeChildComponent (&fresh);

    EXPECT_GT (compare (before, after).pixels, 0);
    EXPECT_EQ (compare (after, expected).largest, 0);
}

INSTANTIATE_TEST_SUITE_P (Frames, EditorFrame,
                          ::testing::Values (FrameCase { "voice-0", 0, 0, false },
                                             FrameCase { "voice-1", 0, 1, false },
                                             FrameCase { "voice-17", 0, 17, false },
                                             FrameCase { "voice-100", 0, 100, false },
                                             FrameCase { "sampler-5", 1, 5, false },
                                             FrameCase { "fx-9", 2, 9, false },
                                             FrameCase { "board-13", 3, 13, false },
                                             FrameCase { "station-29", 4, 29, false },
                                             FrameCase { "reduced-12", 0, 12, true }),
                          [] (const auto& info) { return juce::String (info.param.name).replace ("-", "_").toStdString(); });
// ----------------------------------------------------------------------------- at rest

// A window repaints only what its components ask for; whatever a tick changes without
// asking stays stale on screen. These paint a window the way its peer does, region by
// region, and check it against the whole picture painted afresh.
struct RestCase
{
    const char* name;
    int tab;
    bool reduceMotion;
    bool pageTimers; // whether the page's own timers run too (the frame's own tick always does)
    bool tasteTest = false; // whether the Taste Test is open over the page, waiting for START
};

void PrintTo (const RestCase& c, std::ostream* os) { *os << c.name; }

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

class EditorAtRest : public ::testing::TestWithParam<RestCase>
{
protected:
    void SetUp() override
    {
        ::setenv ("MURMEL_REDUCE_MOTION", GetParam().reduceMotion ? "1" : "0", 1);
        editor = std::make_unique<Editor> (processor);
        editor->stopTimer();
        window.setBounds (editor->getLocalBounds());
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        recorder = &murmel::test::RepaintRecorder::attach (window);

        auto* button = tabButton (*editor, GetParam().tab);
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick();
        if (GetParam().tasteTest)
            editor->openTaste();
        picture = whole();
        recorder->take();
    }

    void TearDown() override
    {
        window.removeChildComponent (editor.get());
        ::unsetenv ("MURMEL_REDUCE_MOTION");
    }

    juce::Image whole()
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
        juce::Graphics g (image);
        window.paintEntireComponent (g, true);
        return image;
    }

    /** One animation tick and, when the case has them, the page timers of its 83 ms;
        returns what they asked to repaint. */
    juce::RectangleList<int> tick()
    {
        editor->timerCallback();
        if (GetParam().pageTimers)
            timers.run (*editor, 83.0);
        return recorder->take();
    }

    Processor processor;
    std::unique_ptr<Editor> editor;
    juce::Component window;
    murmel::test::RepaintRecorder* recorder = nullptr;
    murmel::test::TimerDriver timers;
    juce::Image picture;
};

TEST_P (EditorAtRest, RepaintingWhatEachTickAsksForKeepsTheWholePicture)
{
    for (int i = 1; i <= 240; ++i)
    {
        if (i == 12) // a host changes the program behind the editor's back
            processor.setCurrentProgram ((processor.getCurrentProgram() + 1) % processor.getNumPrograms());
        murmel::test::repaintRegion (window, picture, tick());
        if (i % 4 == 0)
        {
            ASSERT_TRUE (samePixels (picture, whole())) << "after tick " << i;
        }
    }
}

using EditorAtRestAroundSparks = EditorAtRest;

TEST_P (EditorAtRestAroundSparks, ATickRepaintsOnlyAroundTheSparks)
{
    for (int i = 0; i < 20; ++i)
        tick();

    // The sparks' discs, where they were and are, and whatever they touch that is
    // repainted whole (the note strip, a button): a small part of the window.
    const auto window = (double) editor->getWidth() * editor->getHeight();
    for (int i = 0; i < 36; ++i)
    {
        const auto asked = tick();
        double pixels = 0.0;
        for (auto r : asked)
            pixels += (double) r.getWidth() * r.getHeight();

        if (GetParam().reduceMotion)
            EXPECT_TRUE (asked.isEmpty()) << "tick " << i << " repaints " << asked.getBounds().toString();
        else
            EXPECT_LT (pixels / window, 0.1) << "tick " << i << " repaints " << asked.getBounds().toString();
    }
}

// The decks are pages inside the Station page, each drawing its own opaque card over
// it: a spark that runs under a deck never shows, so no tick repaints anything there.
using StationAtRest = EditorAtRest;

TEST_P (StationAtRest, ASparkUnderADeckIsNotRepainted)
{
    auto* station = murmel::test::pageOf<murmel::StationTab> (*editor);
    ASSERT_NE (station, nullptr);
    ASSERT_EQ (station->deckViews.size(), 3);
    // Clear of the cards' rounded corners and the bolts on them.
    juce::RectangleList<int> cards;
    for (auto* deck : station->deckViews)
        cards.add (editor->getLocalArea (deck, deck->getLocalBounds().reduced (24)));

    int sparksUnderDecks = 0;
    for (int i = 0; i < 240; ++i)
    {
        const auto asked = tick();
        for (auto spark : editor->movingArea())
            sparksUnderDecks += cards.intersectsRectangle (spark) ? 1 : 0;
        EXPECT_FALSE (asked.intersects (cards)) << "tick " << i << " repaints " << asked.getBounds().toString();
    }
    EXPECT_GT (sparksUnderDecks, 0) << "no spark ran under a deck";
}

INSTANTIATE_TEST_SUITE_P (Tabs, StationAtRest, ::testing::Values (RestCase { "station", 4, false, false }),
                          [] (const auto& info) { return std::string (info.param.name); });
const RestCase restCases[] { { "voice", 0, false, true },    { "voice_reduced", 0, true, true },
                             { "sampler", 1, false, false }, { "fx", 2, false, false },
                             { "board", 3, false, false },   { "station", 4, false, false },
                             { "taste_test", 0, false, true, true } };
INSTANTIATE_TEST_SUITE_P (Tabs, EditorAtRest, ::testing::ValuesIn (restCases),
                          [] (const auto& info) { return std::string (info.param.name); });
INSTANTIATE_TEST_SUITE_P (Tabs, EditorAtRestAroundSparks, ::testing::ValuesIn (restCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
