#include "app/StoredWindowPosition.h"

#include <gtest/gtest.h>

using namespace murmel;

// The framework reads the position with String::getIntValue, which wraps or (for the
// smallest int) overflows, and then adds the window's size to it.
TEST (StoredWindowPosition, APositionBeyondAnyDisplayIsBroughtIntoRangeAndASaneOneKept)
{
    struct Case { const char* stored; const char* expected; };
    const Case cases[] {
        { "2147483647", "1000000" },
        { "-2147483648", "-1000000" },
        { "-99999999999", "-1000000" },
        { "4294967396", "1000000" },  // wraps to 100 in the framework's reader
        { "  99999999999999999999999", "1000000" },
        { "1000001", "1000000" },
        { "1000000", "1000000" },
        { "250", "250" },
        { "-100", "-100" },           // unset
        { "-3000", "-3000" },
        { "abc", "abc" },             // read as 0
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        juce::PropertySet settings (false);
        settings.setValue ("windowX", c.stored);
        settings.setValue ("windowY", c.stored);
        settings.setValue ("filterState", c.stored);

        keepStoredWindowPositionInRange (settings);

        EXPECT_EQ (settings.getValue ("windowX"), c.expected);
        EXPECT_EQ (settings.getValue ("windowY"), c.expected);
        EXPECT_EQ (settings.getValue ("filterState"), c.stored) << "only the position is touched";
    }

    juce::PropertySet unset (false);
    keepStoredWindowPositionInRange (unset);
    EXPECT_FALSE (unset.containsKey ("windowX")) << "a missing position stays missing";
}
