// The Voice page in the running application, as a singer sees it: the window's
// picture at a first start, and while the JACK feeder sings a steady C3 into the
// application's input.
#include "RunningApp.h"

namespace
{
using namespace murmel::test;

constexpr int pageTop = 74;

bool brownish (juce::Colour c) { return c.getRed() > c.getGreen() && c.getRed() > c.getBlue() + 8; }
bool boardGreen (juce::Colour c) { return c.getGreen() > c.getRed(); }
bool pinkish (juce::Colour c) { return std::abs (c.getRed() - 0xFF) < 16 && std::abs (c.getGreen() - 0xA6) < 16 && std::abs (c.getBlue() - 0xC9) < 16; }

class VoicePageApp : public RunningApp
{
protected:
    /** The running app with its window settled and focused. */
    void start (const juce::String& logName)
    {
        ASSERT_NO_FATAL_FAILURE (RunningApp::start (logName));
        pageOrigin = { 0, where.height - editorHeight + pageTop };
        tool ({ "xdotool", "windowfocus", window });
    }

    /** A pixel of the screenshot, by its place on the page. */
    juce::Colour onPage (const juce::Image& image, int x, int y) const
    {
        return image.getPixelAt (pageOrigin.x + x, pageOrigin.y + y);
    }

    juce::Point<int> pageOrigin;
};

TEST_F (VoicePageApp, AFirstStartDrawsTheFourCardsAndAStatusLine)
{
    start ("voice-page-first-start.log");
    // A slow start (a sanitizer build) draws the page a while after the window shows.
    const auto statusColours = [this] (const juce::Image& shot)
    {
        std::set<juce::uint32> colours;
        for (int y = 531; y < 549; ++y)
            for (int x = 30; x < 400; ++x)
                colours.insert (onPage (shot, x, y).getARGB());
        return colours.size();
    };
    juce::Image image;
    waitFor ([&]
    {
        image = screenshot ("voice-page-first-start.png");
        return image.isValid() && statusColours (image) > 20u && boardGreen (onPage (image, 335, 150));
    });
    ASSERT_TRUE (image.isValid());

    // Inside the compass, pad, feel and controls cards, and the board between them.
    for (auto p : { juce::Point<int> (20, 200), juce::Point<int> (345, 300), juce::Point<int> (676, 176),
                    juce::Point<int> (20, 545) })
        EXPECT_TRUE (brownish (onPage (image, p.x, p.y))) << "no card at " << p.toString() << ": "
                                                          << onPage (image, p.x, p.y).toDisplayString (false);
    for (auto p : { juce::Point<int> (335, 150), juce::Point<int> (665, 150) })
        EXPECT_TRUE (boardGreen (onPage (image, p.x, p.y))) << "a card where the board should show at " << p.toString();

    // The status line's area holds text: more than the panel's few shades.
    EXPECT_GT (statusColours (image), 20u) << "the status line is empty";
    quit();
}

TEST_F (VoicePageApp, ASungC3LightsTheStripKeyAndTheCompassClass)
{
    start ("voice-page-singing.log");
    // 256.87 Hz is note 60 at the default tuning of A4 = 432 Hz; held steady for long enough.
    auto feeder = feed ({ "--melody", "256.87:60", "--vibrato", "0", "--hold" }, "feeder-c3.log");

    // The strip's key 14 (27 pixels from x = 14) and the compass's C segment at the top of
    // the dial (radius 126 around (172, 176)) turn pink once the note sounds.
    juce::Image image;
    const auto lit = waitFor ([&]
    {
        image = screenshot ("voice-page-singing.png");
        return image.isValid() && pinkish (onPage (image, 14 + 14 * 27 + 13, 614 + 8))
               && pinkish (onPage (image, 172, 176 - 121));
    });
    EXPECT_TRUE (lit) << "strip key " << onPage (image, 14 + 14 * 27 + 13, 614 + 8).toDisplayString (false)
                      << ", compass C " << onPage (image, 172, 176 - 121).toDisplayString (false);
    EXPECT_FALSE (pinkish (onPage (image, 14 + 13 * 27 + 13, 614 + 8))) << "only C3's key";

    feeder->signal (SIGTERM);
    feeder->waitForExit (5000);
    quit();
}

} // namespace
