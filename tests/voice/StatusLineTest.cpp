// What the Voice page's status line says over time.
#include "processor/voice/StatusLine.h"

#include <gtest/gtest.h>

namespace
{
using murmel::StatusLine;

const juce::String port = "Couldn't open the MIDI port";

TEST (StatusLine, ShowsThePortStatusWithTheCountWhileATakeRecords)
{
    StatusLine line;
    EXPECT_EQ (line.text (port, false, 0, 0.0), port);
    EXPECT_EQ (line.text (port, true, 12, 0.0), port + "  -  recording 12 events");
}

TEST (StatusLine, APostedMessageStaysFiveSecondsEvenWhileRecording)
{
    StatusLine line;
    line.post ("Saved 3 notes (0 ghost notes removed). Drag it into your DAW.", 1000.0);
    EXPECT_EQ (line.text (port, true, 4, 1000.0), "Saved 3 notes (0 ghost notes removed). Drag it into your DAW.");
    // Times are in milliseconds: posted at 1000, the message has its last moment before 6000, when
    // the port status is already back.
    EXPECT_EQ (line.text (port, true, 4, 5999.0), "Saved 3 notes (0 ghost notes removed). Drag it into your DAW.");
    EXPECT_EQ (line.text (port, true, 4, 6000.0), port + "  -  recording 4 events");
}

TEST (StatusLine, AHeldMessageStaysUntilTheNextOneAndANewPostRestartsTheTime)
{
    StatusLine line;
    line.hold ("SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).");
    // 1.0e9 ms is more than eleven days, so a held message has no time limit.
    EXPECT_TRUE (line.text (port, false, 0, 1.0e9).startsWith ("SPRINKLE is listening"));

    line.post ("SPRINKLE cancelled.", 2000.0);
    EXPECT_EQ (line.text (port, false, 0, 6999.0), "SPRINKLE cancelled.");
    line.post ("Record a take first (REC, sing, STOP).", 6000.0);
    // The first post would have run out at 7000. The second counts from its own time, 6000 + 5000
    // = 11000, and the earlier held message does not come back after it.
    EXPECT_EQ (line.text (port, false, 0, 10999.0), "Record a take first (REC, sing, STOP).");
    EXPECT_EQ (line.text (port, false, 0, 11000.0), port);
}

TEST (StatusLine, AnEmptyMessageGivesTheLineBackAtOnce)
{
    StatusLine line;
    line.hold ("SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).");
    // Read at the very time of the post, so an empty text that counted as a message would blank
    // the line for five seconds.
    line.post ({}, 0.0);
    EXPECT_EQ (line.text (port, false, 0, 0.0), port);
    // An empty hold must not keep the line blank either, as a hold never runs out by itself.
    line.hold ({});
    EXPECT_EQ (line.text (port, false, 0, 0.0), port);
}

} // namespace
