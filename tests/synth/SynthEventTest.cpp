// How the synthesiser answers MIDI: note-off forms, voice allocation and
// stealing, mono legato, controllers, pitch bend and the chunk's event order.

#include "SoundAnalysis.h"
#include "SynthTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace murmel::test
{
namespace
{
// Counts every voice that is not idle, so one still fading in its release stage counts as
// sounding. Drums live in their own array and are left out.
int soundingVoices (const CandySynth& s)
{
    int n = 0;
    for (const auto& v : s.voices)
        n += v.stage != VoiceStage::idle ? 1 : 0;
    return n;
}

// Hands the event straight to handle() without rendering a sample, so a test can check a voice
// before its envelope moves. The preset is looked up at each call, so a change of presetIndex
// applies from the next send.
void send (CandySynth& s, uint8_t status, uint8_t d1, uint8_t d2)
{
    s.handle ({ 0, status, d1, d2 }, s.selectedPreset());
}

// Advances the synth with an empty timeline. Events sent before it have already taken effect, so
// the returned samples start right after them.
std::vector<float> run (CandySynth& s, int numSamples) { return play (s, {}, numSamples); }
} // namespace

TEST (SynthEvents, NoteOnWithVelocityZeroIsANoteOff)
{
    for (const char* name : { "Candy Lead", "808 Bass", "Grand Piano", "Guitar Pluck" })
    {
        SCOPED_TRACE (name);
        auto a = preparedSynth (presetNamed (name));
        auto b = preparedSynth (presetNamed (name));
        // The two timelines differ in their last event alone: a real note-off with velocity 64
        // against a note-on with velocity 0. Exact equality over 30000 samples therefore also
        // requires that the release velocity has no effect on the sound.
        const auto withOff = play (*a, { { 0, 0x91, 60, 100 }, { 4000, 0x81, 60, 64 } }, 30000);
        const auto withZero = play (*b, { { 0, 0x91, 60, 100 }, { 4000, 0x91, 60, 0 } }, 30000);
        EXPECT_EQ (withOff, withZero);
        EXPECT_EQ (a->voices[0].stage, b->voices[0].stage);
    }
}

TEST (SynthEvents, NoteOffReleasesOnlyTheMatchingNoteAndChannel)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    // Nothing is rendered between these sends, so the three notes take voices 0, 1 and 2 in order
    // and stay in the attack stage unless the note-off reaches them.
    send (*s, 0x90, 60, 100);
    send (*s, 0x91, 60, 100);
    send (*s, 0x90, 64, 100);
    send (*s, 0x80, 60, 0);
    EXPECT_EQ (s->voices[0].stage, VoiceStage::release);
    EXPECT_EQ (s->voices[1].stage, VoiceStage::attack) << "same note, other channel";
    EXPECT_EQ (s->voices[2].stage, VoiceStage::attack) << "other note";

    // One second at 48 kHz, long enough for this preset's release to run out, while the same note
    // on the other channel is still held.
    run (*s, 48000);
    EXPECT_EQ (s->voices[0].stage, VoiceStage::idle) << "the release ends the voice";
    EXPECT_NE (s->voices[1].stage, VoiceStage::idle);
}

TEST (SynthEvents, AllNotesOffAndAllSoundOffReleaseEveryChannelButNotTheDrums)
{
    // Controllers 120 (all sound off) and 123 (all notes off) must pass the same checks. Voices
    // may fade through their release and need not stop at once.
    for (uint8_t controller : { (uint8_t) 120, (uint8_t) 123 })
    {
        SCOPED_TRACE ((int) controller);
        auto s = preparedSynth (presetNamed ("Taffy Pad"));
        // Notes 50 to 57 go to channel indices 0 to 7, one each. The controller below arrives on
        // index 5 alone, so the other seven voices show that it acts across channels.
        for (uint8_t ch = 0; ch < 8; ++ch)
            send (*s, (uint8_t) (0x90 | ch), (uint8_t) (50 + ch), 100);
        send (*s, 0x99, 36, 127);
        run (*s, 2000);
        send (*s, 0xb5, controller, 0);
        for (const auto& v : s->voices)
            EXPECT_TRUE (v.stage == VoiceStage::idle || v.stage == VoiceStage::release);

        run (*s, 24000);
        // The age counts samples since the hit: 2000 before the controller and 24000 after it make
        // 26000. A drum cut off or restarted by the controller would show another number.
        EXPECT_EQ (s->drums[0].age, 26000.0) << "the kick rings on";
        // By now 98000 samples, about two seconds, have passed since the notes began. Voices and
        // kick must have ended fully, because the next check wants exact zeros and not merely a
        // quiet tail.
        run (*s, 72000);
        EXPECT_EQ (soundingVoices (*s), 0);
        EXPECT_EQ (run (*s, 512), std::vector<float> (512, 0.0f)) << "nothing left sounding";
    }
}

TEST (SynthEvents, OtherControllersAreIgnored)
{
    auto s = preparedSynth (presetNamed ("Taffy Pad"));
    send (*s, 0x90, 60, 100);
    // The list avoids 120 and 123, which do release voices. Controller 64 is the sustain pedal;
    // here it must leave the voice's stage as it was.
    for (uint8_t cc : { (uint8_t) 1, (uint8_t) 7, (uint8_t) 64, (uint8_t) 121, (uint8_t) 122 })
        send (*s, 0xb0, cc, 127);
    EXPECT_EQ (s->voices[0].stage, VoiceStage::attack);
}

TEST (SynthEvents, TheThirteenthNoteStealsTheOldestVoice)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    for (int i = 0; i < 12; ++i)
    {
        send (*s, 0x90, (uint8_t) (40 + i), 100);
        // The short run between notes gives each voice a different age in samples as well as a
        // different stamp.
        run (*s, 64);
    }
    ASSERT_EQ (soundingVoices (*s), 12);

    send (*s, 0x90, 90, 100);
    EXPECT_EQ (s->voices[0].note, 90) << "voice 0 had the oldest note-on, 40";
    EXPECT_EQ (s->voices[0].stage, VoiceStage::attack);
    // Stamps number the note-ons from 1. The first twelve notes took 1 to 12, so the stolen voice
    // carries 13 and is now the newest.
    EXPECT_EQ (s->voices[0].stamp, 13);
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ (s->voices[(size_t) i].note, 40 + i);

    // Voice 0 now holds stamp 13, which leaves voice 1 with the lowest stamp, 2.
    send (*s, 0x90, 91, 100);
    EXPECT_EQ (s->voices[1].note, 91) << "the next oldest goes next";
}

TEST (SynthEvents, AFreedVoiceIsReusedBeforeStealing)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    for (int i = 0; i < 12; ++i)
        send (*s, 0x90, (uint8_t) (40 + i), 100);
    // Voice 5 is freed by hand while voice 0 still has the oldest stamp. An allocator that went by
    // stamps before looking for an idle voice would take voice 0 and fail the checks below.
    s->voices[5].stage = VoiceStage::idle;
    send (*s, 0x90, 90, 100);
    EXPECT_EQ (s->voices[5].note, 90);
    EXPECT_EQ (s->voices[0].note, 40);
}

TEST (SynthEvents, PitchBendMovesOnlyItsOwnChannel)
{
    const int index = presetNamed ("Sub Bass");
    // Builds a fresh synth for each timeline, so no bend carries over from one case to the next.
    // The period is averaged over the second half of the 24000 samples, once the note has settled.
    const auto periodOf = [&] (std::vector<TimedEvent> events)
    {
        auto s = preparedSynth (index);
        const auto x = play (*s, events, 24000);
        return std::pair<double, std::vector<float>> { meanPeriod (x, 12000, 12000), x };
    };
    const auto plain = periodOf ({ { 0, 0x91, 57, 100 } });
    const auto bentElsewhere = periodOf ({ { 0, 0x91, 57, 100 }, { 0, 0xe0, 127, 127 }, { 0, 0xe9, 127, 127 } });
    // The bend follows the note-on at the same sample, so it has to act on a voice that has
    // already started.
    const auto bentHere = periodOf ({ { 0, 0x91, 57, 100 }, { 0, 0xe1, 127, 127 } });
    const auto bentDown = periodOf ({ { 0, 0x91, 57, 100 }, { 0, 0xe1, 0, 0 } });

    EXPECT_EQ (bentElsewhere.second, plain.second) << "channels 1 and 10 do not touch channel 2";
    // Note 57 is an octave below A4, which defaults to 432 Hz, so it sounds at 216 Hz with a
    // period of about 222.2 samples.
    EXPECT_NEAR (plain.first, 48000.0 / 216.0, 0.1);
    // Data bytes 127, 127 make 16383, which is 8191 above the centre of 8192. A full upward bend
    // is thus a hair short of two semitones, while 0, 0 lies 8192 below and reaches them exactly.
    EXPECT_NEAR (bentHere.first, 48000.0 / (216.0 * std::pow (2.0, 2.0 * 8191.0 / 8192.0 / 12.0)), 0.1);
    EXPECT_NEAR (bentDown.first, 48000.0 / (216.0 * std::pow (2.0, -2.0 / 12.0)), 0.1);
}

TEST (SynthEvents, BendRangeScalesTheBend)
{
    auto s = preparedSynth (presetNamed ("Sub Bass"));
    s->bendRange = 12.0f;
    const auto x = play (*s, { { 0, 0x90, 57, 100 }, { 0, 0xe0, 0, 0 } }, 24000);
    // Full bend down over a range of 12 semitones is one octave, so 216 Hz becomes 108 Hz and the
    // period about 444.4 samples.
    EXPECT_NEAR (meanPeriod (x, 12000, 12000), 48000.0 / 108.0, 0.2);
}

TEST (SynthEvents, MonoPresetPlaysLegato)
{
    auto s = preparedSynth (presetNamed ("808 Trap Slide"));
    send (*s, 0x90, 40, 100);
    run (*s, 4800);
    const double envBefore = s->voices[0].ampEnv;
    const double timeBefore = s->voices[0].time;

    send (*s, 0x90, 47, 90);
    EXPECT_EQ (soundingVoices (*s), 1) << "no second voice";
    EXPECT_EQ (s->voices[0].note, 47);
    // An unchanged stamp, envelope and time show that the second note took over the running voice.
    // Pitch target and velocity do follow the new key.
    EXPECT_EQ (s->voices[0].stamp, 1) << "not restarted";
    EXPECT_EQ (s->voices[0].ampEnv, envBefore);
    EXPECT_EQ (s->voices[0].time, timeBefore);
    EXPECT_FLOAT_EQ (s->voices[0].velocity, 90.0f / 127.0f);

    // After 0.1 s the glide from 40 to 47 must be under way but not finished, hence bounds inside
    // both ends.
    run (*s, 4800);
    EXPECT_GT (s->voices[0].currentNote, 41.0) << "glides towards the new note";
    EXPECT_LT (s->voices[0].currentNote, 46.5);

    // The voice remembers its latest note, 47, so a note-off for 40 finds no match.
    send (*s, 0x80, 40, 0);
    EXPECT_NE (s->voices[0].stage, VoiceStage::release) << "the old key no longer owns the voice";
    send (*s, 0x80, 47, 0);
    EXPECT_EQ (s->voices[0].stage, VoiceStage::release);
}

TEST (SynthEvents, MonoWithoutGlideJumpsAndOtherChannelsGetTheirOwnVoice)
{
    auto s = preparedSynth (1);
    // A changed copy of a bank row is passed to handle() directly. The preset given there decides
    // how the note is played, not the selected index 1.
    Preset mono = presets()[3];
    mono.glideTime = 0.0f;
    s->handle ({ 0, 0x90, 40, 100 }, mono);
    s->handle ({ 0, 0x90, 52, 100 }, mono);
    // No sample has been rendered yet, so without glide the pitch must be set while the note-on is
    // handled.
    EXPECT_EQ (s->voices[0].currentNote, 52.0);
    s->handle ({ 0, 0x92, 45, 100 }, mono);
    EXPECT_EQ (s->voices[1].note, 45);
    EXPECT_EQ (s->voices[1].channel, 2);
    // Forces the release stage so that channel 0 has no held voice left. Voices 0 and 1 are both
    // still in use, so the new note lands in voice 2.
    s->voices[0].stage = VoiceStage::release;
    s->handle ({ 0, 0x90, 60, 100 }, mono);
    EXPECT_EQ (s->voices[2].note, 60) << "a releasing voice is not taken over";
}

TEST (SynthEvents, OffStartsNothingAndFreezesSoundingVoices)
{
    auto s = preparedSynth (presetNamed ("Taffy Pad"));
    send (*s, 0x90, 60, 100);
    run (*s, 1000);
    // A copy by value, so it keeps the old time and envelope for the comparisons below.
    const Voice frozen = s->voices[0];

    s->presetIndex = 0;
    // With Off selected, the two note-ons must not claim a voice, and the one already sounding
    // must not advance while 2000 samples pass.
    const auto silent = play (*s, { { 0, 0x90, 64, 100 }, { 10, 0x93, 67, 100 } }, 2000);
    EXPECT_EQ (silent, std::vector<float> (2000, 0.0f));
    EXPECT_EQ (soundingVoices (*s), 1);
    EXPECT_EQ (s->voices[0].time, frozen.time);
    EXPECT_EQ (s->voices[0].ampEnv, frozen.ampEnv);

    s->presetIndex = presetNamed ("Taffy Pad");
    const auto resumed = run (*s, 1000);
    EXPECT_GT (rms (resumed, 0, resumed.size()), 0.01);
    EXPECT_GT (s->voices[0].time, frozen.time);
}

TEST (SynthEvents, PresetIndexIsClampedIntoTheBank)
{
    const struct { int index; const char* expected; } cases[] = {
        { -5, "Off" }, { 0, "Off" }, { 1, "Candy Lead" }, { 99, "Laser Zap" }, { 100, "Laser Zap" }, { 100000, "Laser Zap" },
    };
    for (const auto& c : cases)
    {
        // No prepare() call is needed here, because the lookup depends on presetIndex alone.
        CandySynth s;
        s.presetIndex = c.index;
        EXPECT_STREQ (s.selectedPreset().name, c.expected) << c.index;
    }
}

TEST (SynthEvents, EventsApplyInListOrderAtTheirOffsets)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    EventList events;
    events.add (100, 0x90, 60, 100);
    events.add (10, 0x90, 62, 100);  // held back behind the event at 100
    events.add (300, 0x90, 64, 100); // past the chunk: applied after its last sample
    std::vector<float> out (256, 0.0f);
    s->render (events, out.data(), 256);

    // The event for sample 10 stands second in the list and waits for the one at 100, so samples 0
    // to 99 are untouched.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << i;
    // Both notes start at sample 100 of 256 and so have run for 156 samples.
    EXPECT_NEAR (s->voices[0].time, 156.0 / 48000.0, 1.0e-12);
    EXPECT_EQ (s->voices[1].time, s->voices[0].time) << "started on the same sample as the first";
    EXPECT_EQ (s->voices[2].note, 64);
    EXPECT_EQ (s->voices[2].time, 0.0);
}

TEST (SynthEvents, RenderAddsToTheBuffer)
{
    auto a = preparedSynth (presetNamed ("Candy Lead"));
    auto b = preparedSynth (presetNamed ("Candy Lead"));
    EventList events;
    events.add (0, 0x90, 60, 100);
    std::vector<float> clean (128, 0.0f), offset (128, 0.25f);
    a->render (events, clean.data(), 128);
    // The caller owns the buffer's contents: render() mixes into it, so it has to be cleared
    // beforehand if nothing else should be heard.
    b->render (events, offset.data(), 128);
    for (size_t i = 0; i < 128; ++i)
        EXPECT_FLOAT_EQ (offset[i], clean[i] + 0.25f);
}

TEST (SynthEvents, PrepareSilencesEverythingButKeepsTheStampCount)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    // Leaves a mark on each kind of state checked below: voice 0, the bend of channel index 3 and
    // the drum in slot 1.
    play (*s, { { 0, 0x90, 60, 100 }, { 0, 0xe3, 0, 0 }, { 0, 0x99, 38, 100 } }, 500);
    s->prepare (44100.0);
    EXPECT_EQ (s->sampleRate, 44100.0);
    EXPECT_EQ (soundingVoices (*s), 0);
    EXPECT_EQ (s->voices[0].note, -1);
    EXPECT_EQ (s->drums[1].age, -1.0);
    EXPECT_EQ (s->channelBend[3], 0.0);
    EXPECT_EQ (s->lfoPhase, 0.0);
    EXPECT_EQ (s->noiseState, 0x1234567u);
    // One note-on was counted before prepare(), and the drum hit took no stamp. Voice, bend and
    // noise state go back to their start values, but this count does not.
    EXPECT_EQ (s->stampCounter, 1);
    // The line is sized from the new rate: 44100 / 20 + 4 gives 2209 samples, so it has to be
    // resized whenever the rate changes.
    EXPECT_EQ (s->voices[0].pluckLine.size(), (size_t) (44100 / 20 + 4));
}

TEST (SynthEvents, NoisyPresetsRepeatExactlyAfterPrepare)
{
    auto s = preparedSynth (presetNamed ("Grand Piano"));
    const std::vector<TimedEvent> notes { { 0, 0x90, 60, 100 }, { 0, 0x99, 42, 100 } };
    const auto first = play (*s, notes, 3000);
    // prepare() also puts the noise generator back to its fixed seed. Without that the second pass
    // would draw other noise, and the exact comparison would fail.
    s->prepare (48000.0);
    EXPECT_EQ (play (*s, notes, 3000), first);
}

} // namespace murmel::test
