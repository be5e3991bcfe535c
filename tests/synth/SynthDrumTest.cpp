// The three channel-10 drum voices, which play whatever preset is selected.

#include "SoundAnalysis.h"
#include "SynthTestSupport.h"

#include <gtest/gtest.h>

namespace murmel::test
{

TEST (SynthDrums, EachHitEndsAtItsLengthAndLeavesExactSilence)
{
    // The slot sounds while its age is at most the length, plus one sample.
    const struct { uint8_t note; double seconds; } hits[] = { { 36, 1.2 }, { 38, 0.6 }, { 42, 0.25 } };
    // Two rates show that the lengths are kept in seconds and not in samples.
    for (double rate : { 48000.0, 44100.0 })
    {
        for (const auto& hit : hits)
        {
            SCOPED_TRACE (std::to_string (hit.note) + " at " + std::to_string ((int) rate));
            auto s = preparedSynth (0, rate);
            // The kick at 48 kHz may sound up to sample 1.2 x 48000 + 1 = 57601; the 5000 samples
            // rendered beyond that must be exact zeros.
            const auto lastSample = (size_t) std::llround (hit.seconds * rate) + 1;
            const auto x = play (*s, { { 0, 0x99, hit.note, 127 } }, (int64_t) lastSample + 5000);

            size_t lastNonZero = 0;
            for (size_t i = 0; i < x.size(); ++i)
                if (x[i] != 0.0f)
                    lastNonZero = i;
            EXPECT_LE (lastNonZero, lastSample);
            EXPECT_GT (lastNonZero, lastSample - 50) << "it sounds until its end";
            EXPECT_GT (rms (x, 0, 2000), 0.01);
            // An age of -1 marks a slot as idle, so a finished hit has to free its slot as well as
            // fall silent.
            EXPECT_EQ (s->drums[hit.note == 36 ? 0 : (hit.note == 38 ? 1 : 2)].age, -1.0);
        }
    }
}

// The low four bits of the status count channels from 0, so 9 is channel 10 and is left out. The
// drum notes are sent on the other fifteen channels too, to show that the channel decides and not
// the note.
TEST (SynthDrums, OffPresetIgnoresNotesOnOtherChannels)
{
    auto s = preparedSynth (0);
    std::vector<TimedEvent> events;
    for (uint8_t ch = 0; ch < 16; ++ch)
        if (ch != 9)
            for (uint8_t note : { (uint8_t) 36, (uint8_t) 38, (uint8_t) 42, (uint8_t) 60 })
                events.push_back ({ 10 * ch, (uint8_t) (0x90 | ch), note, 127 });
    const auto x = play (*s, events, 20000);
    EXPECT_EQ (x, std::vector<float> (20000, 0.0f));
}

TEST (SynthDrums, OnlyNoteOnsWithVelocityStartAHit)
{
    // A note-on with velocity 0 is a note-off in MIDI, so the second case must stay silent. The
    // last case is a proper note-on, but one channel too low.
    const struct { uint8_t status, data1, data2; bool sounds; } cases[] = {
        { 0x99, 36, 100, true }, { 0x99, 36, 0, false }, { 0x89, 36, 100, false },
        { 0xb9, 123, 0, false }, { 0xe9, 0, 0, false }, { 0x98, 36, 100, false },
    };
    for (const auto& c : cases)
    {
        // A new synth for each case, so the tail of the first hit cannot make a later one seem to
        // sound.
        auto s = preparedSynth (0);
        const auto x = play (*s, { { 0, c.status, c.data1, c.data2 } }, 2000);
        EXPECT_EQ (rms (x, 0, x.size()) > 0.0, c.sounds) << std::hex << (int) c.status;
    }
}

TEST (SynthDrums, NotesPickTheirSlotAndRetriggerRestarts)
{
    auto s = preparedSynth (0);
    // Only 36 and 38 have slots of their own; the other notes tried here, even 35 and 127, land in
    // slot 2.
    const struct { uint8_t note; int slot; } map[] = { { 36, 0 }, { 38, 1 }, { 42, 2 }, { 46, 2 }, { 35, 2 }, { 127, 2 } };
    for (const auto& m : map)
    {
        s->handle ({ 0, 0x99, m.note, 64 }, s->selectedPreset());
        EXPECT_EQ (s->drums[(size_t) m.slot].age, 0.0) << (int) m.note;
        EXPECT_EQ (s->drums[(size_t) m.slot].kind, m.slot);
        EXPECT_DOUBLE_EQ (s->drums[(size_t) m.slot].velocity, 64.0 / 127.0);
        // Lets the hit age by 100 samples. Notes 42, 46, 35 and 127 share a slot, so an age of 0
        // after the next one proves a restart.
        play (*s, {}, 100);
    }
    EXPECT_EQ (s->drums[3].age, -1.0) << "the spare slot never sounds";

    // A retriggered kick is the first kick again, sample for sample.
    auto fresh = preparedSynth (0);
    const auto once = play (*fresh, { { 0, 0x99, 36, 127 } }, 3000);
    auto again = preparedSynth (0);
    // Leaves the first kick in the middle of its sound, so any phase or envelope carried over
    // would break the exact match below.
    play (*again, { { 0, 0x99, 36, 127 } }, 1234);
    const auto retriggered = play (*again, { { 0, 0x99, 36, 127 } }, 3000);
    EXPECT_EQ (retriggered, once);
}

TEST (SynthDrums, VelocityScalesTheHit)
{
    auto loud = preparedSynth (0), soft = preparedSynth (0);
    const auto a = play (*loud, { { 0, 0x99, 36, 127 } }, 4000);
    const auto b = play (*soft, { { 0, 0x99, 36, 32 } }, 4000);
    // Velocity acts linearly on the level: 32 / 127 is about 0.252.
    EXPECT_NEAR (rms (b, 0, 4000) / rms (a, 0, 4000), 32.0 / 127.0, 0.001);
}

TEST (SynthDrums, HitsAddOntoTheVoiceSumOneAfterAnother)
{
    // Float sums depend on their order: voices first, then each sounding slot in
    // turn. "Taffy Pad" draws nothing from the random generator, so the hat
    // hears the same noise alone and with the voice.
    const int taffyPad = 2;
    // The index is fixed by hand, and the exact comparison below relies on this preset, so a moved
    // row should stop the test here.
    ASSERT_STREQ (presets()[taffyPad].name, "Taffy Pad");
    const TimedEvent note { 0, 0x90, 60, 110 }, kick { 0, 0x99, 36, 127 }, hat { 0, 0x99, 42, 127 };
    const int64_t n = 4000;
    // Each render gets its own new synth, so all four begin from the same generator state.
    const auto together = play (*preparedSynth (taffyPad), { note, kick, hat }, n);
    const auto voiceAlone = play (*preparedSynth (taffyPad), { note }, n);
    const auto kickAlone = play (*preparedSynth (taffyPad), { kick }, n);
    const auto hatAlone = play (*preparedSynth (taffyPad), { hat }, n);
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        // Has to stay a float and keep this order: a double sum would round differently and fail
        // the exact comparison.
        float sum = voiceAlone[i];
        sum += kickAlone[i];
        sum += hatAlone[i];
        ASSERT_EQ (together[i], sum) << i;
    }
}

} // namespace murmel::test
