/*
 * Checks which MIDI inputs get switched on, using made-up device lists and no hardware. Each call
 * passes the devices, a list of identifiers already seen and a predicate telling which inputs are
 * on; it returns the identifiers to enable and adds to the seen list. That list carries over
 * between calls, so a test that calls twice with the same one plays out devices coming and going.
 */
#include "app/MidiKeyboardRule.h"

#include <gtest/gtest.h>

namespace
{
struct NameCase
{
    const char* name;
    bool enabled;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo (const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class MidiKeyboardName : public ::testing::TestWithParam<NameCase> {};

TEST_P (MidiKeyboardName, IsSwitchedOnOnlyWhenNoFilterTextMatches)
{
    const auto& c = GetParam();
    juce::StringArray seen;
    juce::Array<juce::MidiDeviceInfo> devices;
    // The prefix keeps identifier and name apart, so the check on seen below would fail if names
    // were stored.
    devices.add ({ c.name, juce::String ("id-") + c.name });

    auto chosen = murmel::midiInputsToEnable (devices, seen, [] (const juce::String&) { return false; });

    EXPECT_EQ (chosen.size() == 1, c.enabled) << c.name;
    EXPECT_TRUE (seen.contains (juce::String ("id-") + c.name)) << "every device counts as seen: " << c.name;
}

// Case does not matter, but DAW inside a longer word does not count: "Studio DAW Out" stays off
// while "DAWless Box" goes on.
INSTANTIATE_TEST_SUITE_P (Names, MidiKeyboardName,
                          ::testing::Values (NameCase { "Murmel MIDI", false },
                                             NameCase { "loopMIDI Port", false },
                                             NameCase { "Studio DAW Out", false },
                                             NameCase { "IAC Driver Bus 1", false },
                                             NameCase { "incontrol 2", false },
                                             NameCase { "MURMEL midi 2", false },
                                             NameCase { "DAWless Box", true },
                                             NameCase { "Keystation 49", true },
                                             NameCase { "", true }));

juce::Array<juce::MidiDeviceInfo> keyboards()
{
    juce::Array<juce::MidiDeviceInfo> devices;
    devices.add ({ "Keystation 49", "ks" });
    devices.add ({ "Murmel MIDI", "own" });
    devices.add ({ "DAWless Box", "box" });
    return devices;
}

TEST (MidiKeyboardRule, EachDeviceIsConsideredOncePerRun)
{
    juce::StringArray seen;
    auto never = [] (const juce::String&) { return false; };

    EXPECT_EQ (murmel::midiInputsToEnable (keyboards(), seen, never), juce::StringArray ({ "ks", "box" }));
    EXPECT_EQ (seen, juce::StringArray ({ "ks", "own", "box" }));

    // The user switched "ks" off meanwhile, and it was re-plugged: it stays off.
    EXPECT_TRUE (murmel::midiInputsToEnable (keyboards(), seen, never).isEmpty());
}

TEST (MidiKeyboardRule, AnInputAlreadyOnIsLeftAloneButRemembered)
{
    juce::StringArray seen;
    auto onlyKsEnabled = [] (const juce::String& id) { return id == "ks"; };

    EXPECT_EQ (murmel::midiInputsToEnable (keyboards(), seen, onlyKsEnabled), juce::StringArray ({ "box" }));
    EXPECT_TRUE (seen.contains ("ks"));
}

TEST (MidiKeyboardRule, ANewDeviceAppearingLaterIsSwitchedOn)
{
    juce::StringArray seen;
    auto never = [] (const juce::String&) { return false; };
    murmel::midiInputsToEnable (keyboards(), seen, never);

    auto later = keyboards();
    // Same name as a keyboard already seen but a new identifier, so it counts as a new device.
    later.add ({ "Keystation 49", "ks-2" });
    EXPECT_EQ (murmel::midiInputsToEnable (later, seen, never), juce::StringArray ({ "ks-2" }));
}
} // namespace
