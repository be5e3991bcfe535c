/*
 * Holds the wizard's fixed list of captures and judges each finished one. A step's kind steers
 * everything: it picks the failure text, the profile fields that are written and what the two
 * means stand for. takeCapture tests the count first and writes to the profile only after that.
 */
#include "processor/voice/TasteSteps.h"

#include <algorithm>

namespace murmel
{

const std::array<TasteStep, numTasteSteps>& tasteSteps()
{
    // Built on the first call and shared by reference from then on.
    static const std::array<TasteStep, numTasteSteps> steps { {
        { "Room tone", "Stay quiet for two seconds so Murmel can hear your room and set the gate above it. Headphones on, please.", 0, 2.0, 20 },
        { "Sing \"ah\"", "As in \"father\". Hold one comfortable note.", 1, 2.0, 6 },
        { "Sing \"eh\"", "As in \"bed\".", 2, 2.0, 6 },
        { "Sing \"ee\"", "As in \"see\".", 3, 2.0, 6 },
        { "Sing \"oh\"", "As in \"go\".", 4, 2.0, 6 },
        { "Sing \"oo\"", "As in \"food\".", 5, 2.0, 6 },
        { "Kick", "Make three or four kick sounds: \"buh\", \"puh\".", 6, 3.0, 2 },
        { "Snare", "Make three or four snare sounds: \"psh\", \"kah\".", 7, 3.0, 2 },
        { "Hi-hat", "Make three or four hat sounds: \"ts\", \"tss\".", 8, 3.0, 2 },
    } };
    return steps;
}

namespace
{
juce::String failureText (int32_t kind)
{
    if (kind == 0)
        return "Hmm, no sound reached Murmel. Check the input and press START.";
    // Kind 0 has already returned, so this covers the vowels 1 to 5 and the last line the drums.
    if (kind <= 5)
        return "I didn't catch a steady note. Sing a little louder, closer to the mic, and press START.";
    return "I heard fewer than two hits. Try again a bit louder.";
}

// Numbers in the wizard's lines use the framework's plain text for a double.
juce::String number (double value) { return juce::String (value); }
} // namespace

CaptureOutcome takeCapture (const TasteStep& step, int32_t count, float meanA, float meanB, MicProfile& profile)
{
    // For the room, 19 measurements are refused and 20 are enough.
    if (count < step.minCount)
        return { false, failureText (step.kind) };

    if (step.kind == 0)
    {
        // 10 dB above the room, kept where the gate parameter and the singing can use it.
        const float gate = std::clamp (meanA + 10.0f, -72.0f, -24.0f);
        // A room at -50 dB gives -40 dB; one at -90 dB would give -80 dB and is raised to -72 dB.
        profile.gate = gate;
        return { true, "Room at " + number (meanA) + " dB: the gate is now " + number (gate) + " dB." };
    }

    if (step.kind <= 5)
    {
        // Kinds 1..5 become indices 0..4, with meanA as the first formant and meanB as the second.
        const auto vowel = (size_t) (step.kind - 1);
        profile.f1[vowel] = meanA;
        profile.f2[vowel] = meanB;
        return { true, "Got it: " + number (meanA) + " / " + number (meanB) + " Hz." };
    }

    // Kinds 6..8 become indices 0..2; here the means are the low and high band ratios.
    const auto drum = (size_t) (step.kind - 6);
    profile.low[drum] = meanA;
    profile.high[drum] = meanB;
    return { true, "Got " + juce::String (count) + " hits." };
}

} // namespace murmel
