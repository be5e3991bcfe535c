/*
 * Checks the way from audio files on disk to the zone map the sampler plays. Some tests call the
 * decoder or buildMap directly on the test thread. Others go through setZones, which queues a job
 * on the rig's single worker thread; its result arrives only while the message loop runs, so they
 * call waitForLoads before looking at the sampler. The shutdown tests leave that wait out on
 * purpose, to tear down with work outstanding. Files live in a TempFolder made by each test that
 * needs them.
 */
#include "TestFiles.h"

#include "sound/sampler/ZoneAudio.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
SampleZone zoneOf (const juce::File& file, int root = 60)
{
    // Positions and key range keep their defaults, so a zone from here plays its whole file once
    // it has been fitted to the audio.
    SampleZone z;
    z.file = file.getFullPathName();
    z.root = root;
    return z;
}

juce::AudioFormatManager& basicFormats()
{
    static juce::AudioFormatManager formats;
    // The manager outlives the single test, so the formats are registered on the first call only;
    // a second registration would add them twice.
    if (formats.getNumKnownFormats() == 0)
        formats.registerBasicFormats();
    return formats;
}

double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / n);
}
} // namespace

TEST (ZoneLoading, onlyTheNewestOfThreeRequestsIsInstalled)
{
    TempFolder folder;
    const auto a = toneFile (folder / "a.wav", 1, 4800, 48000.0);
    const auto b = toneFile (folder / "b.wav", 2, 4800, 48000.0);

    LoaderRig rig;
    ChangeCounter changes (rig.zonesChanged);
    rig.loader.setZones ({ zoneOf (a) });
    rig.loader.setZones ({ zoneOf (b), zoneOf (a) });
    rig.loader.setZones ({ zoneOf (a, 40), zoneOf (b, 41), zoneOf (a, 42) });
    // Every request counts as pending, including those a newer one has overtaken. Each must still
    // count down when it ends, or waitForLoads would run into its time limit.
    EXPECT_EQ (rig.pendingLoads.load(), 3);
    EXPECT_EQ (rig.loadGeneration.load(), 3);

    ASSERT_TRUE (rig.waitForLoads());
    // A ChangeBroadcaster merges messages that are sent before delivery, so a count of 1 does not
    // prove a single install. The size of ownedMaps below does.
    EXPECT_EQ (changes.count, 1);

    const auto& shared = rig.sampler.sharedMap->zones;
    ASSERT_EQ (shared.size(), 3u);
    EXPECT_EQ (shared[0].zone.root, 40);
    EXPECT_EQ (shared[1].zone.file, b.getFullPathName());
    EXPECT_EQ (shared[2].zone.root, 42);
    EXPECT_EQ (shared[0].buffer, shared[2].buffer) << "one file, one decode";

    // The audio side receives the same list, and only that one.
    auto* incoming = rig.sampler.incomingMap.load();
    ASSERT_NE (incoming, nullptr);
    EXPECT_EQ (incoming->zones.size(), 3u);
    EXPECT_EQ (rig.sampler.ownedMaps.size(), 2u) << "the empty start map and the newest";
}

TEST (ZoneLoading, anEmptyListInstallsAnEmptyMap)
{
    LoaderRig rig;
    // With nothing to decode, the load must still complete and leave a map without zones, not a
    // null one, for the audio side to take.
    rig.loader.setZones ({});
    ASSERT_TRUE (rig.waitForLoads());
    EXPECT_TRUE (rig.sampler.sharedMap->zones.empty());
    ASSERT_NE (rig.sampler.incomingMap.load(), nullptr);
}

TEST (ZoneLoading, fitsPositionsToTheAudio)
{
    TempFolder folder;
    const auto file = toneFile (folder / "thousand.wav", 1, 1000, 48000.0);

    struct Pos { int start, end, loopStart, loopEnd, crossfade; };
    // Each row holds the positions asked for and those expected with 1000 frames. Ends are
    // exclusive, so start is at most 999 and end at least start + 1: start 100 with end 50 gives
    // 100 to 101. A loop end of 0 means the zone's end. The crossfade is kept between 0 and half
    // the loop: 300 to 801 is 501 frames, so 400 becomes 250.
    const std::vector<std::pair<Pos, Pos>> cases {
        { { 0, 0, 0, 0, 0 }, { 0, 1000, 0, 1000, 0 } },            // 0 means the whole audio
        { { 5000, 0, 0, 0, 0 }, { 999, 1000, 999, 1000, 0 } },       // start beyond the audio
        { { 5000, 3000, 0, 0, 0 }, { 999, 1000, 999, 1000, 0 } },
        { { 100, 50, 0, 0, 0 }, { 100, 101, 100, 101, 0 } },          // end before start
        { { 100, 2000, 0, 0, 0 }, { 100, 1000, 100, 1000, 0 } },      // end beyond the audio
        { { 100, 900, 0, 1200, 0 }, { 100, 900, 100, 900, 0 } },      // loop end beyond end
        { { 100, 900, 0, 900, 0 }, { 100, 900, 100, 900, 0 } },
        { { 100, 900, 300, 800, 0 }, { 100, 900, 300, 800, 0 } },
        { { 100, 900, 50, 800, 0 }, { 100, 900, 100, 800, 0 } },      // loop start before start
        { { 100, 900, 850, 800, 0 }, { 100, 900, 799, 800, 0 } },     // loop start after loop end
        { { 100, 900, 300, 800, 200 }, { 100, 900, 300, 800, 200 } },
        { { 100, 900, 300, 800, 400 }, { 100, 900, 300, 800, 250 } }, // at most half the loop
        { { 100, 900, 300, 801, 400 }, { 100, 900, 300, 801, 250 } }, // halves as integers
        { { 0, 0, 0, 0, -5 }, { 0, 1000, 0, 1000, 0 } },
        { { 500, 0, 0, 100, 40 }, { 500, 1000, 99, 100, 0 } },        // a loop end kept before the start
        { { 500, 0, 200, 100, 40 }, { 500, 1000, 500, 100, 0 } },     // ... and a backwards loop: no crossfade
    };

    std::vector<SampleZone> zones;
    for (const auto& [in, out] : cases)
    {
        auto z = zoneOf (file);
        z.start = in.start;
        z.end = in.end;
        z.loopStart = in.loopStart;
        z.loopEnd = in.loopEnd;
        z.crossfade = in.crossfade;
        zones.push_back (z);
    }
    // This zone comes last so that the indices of cases and map.zones still match. Its start of
    // 5000 would become 999 or less if it were fitted to any of the audio above.
    zones.push_back (zoneOf (folder / "missing.wav"));
    zones.back().start = 5000;

    const auto map = ZoneLoader::buildMap (basicFormats(), zones, nullptr);
    ASSERT_EQ (map.zones.size(), zones.size());
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& z = map.zones[i].zone;
        const auto& want = cases[i].second;
        EXPECT_EQ (z.start, want.start) << "case " << i;
        EXPECT_EQ (z.end, want.end) << "case " << i;
        EXPECT_EQ (z.loopStart, want.loopStart) << "case " << i;
        EXPECT_EQ (z.loopEnd, want.loopEnd) << "case " << i;
        EXPECT_EQ (z.crossfade, want.crossfade) << "case " << i;
    }

    EXPECT_EQ (map.zones.back().zone, zones.back()) << "a zone without audio keeps its positions";
    EXPECT_EQ (map.zones.back().buffer, nullptr);
}

TEST (ZoneLoading, decodesEveryFormatItReads)
{
    TempFolder folder;
    struct Case { const char* name; int channels, frames; double rate; int bits; bool lossy; };
    const Case cases[] {
        { "mono16.wav", 1, 4410, 44100.0, 16, false },
        { "stereo24.wav", 2, 9600, 96000.0, 24, false },
        { "stereo32.wav", 2, 4410, 44100.0, 32, false },
        { "three.wav", 3, 4410, 44100.0, 16, false },
        { "stereo.aiff", 2, 4410, 44100.0, 16, false },
        { "mono.aif", 1, 9600, 96000.0, 24, false },
        { "stereo.flac", 2, 4410, 44100.0, 16, false },
        { "three24.flac", 3, 9600, 96000.0, 24, false },
        { "stereo.ogg", 2, 44100, 44100.0, 16, true },
        { "mono96.ogg", 1, 96000, 96000.0, 16, true },
    };

    for (const auto& c : cases)
    {
        const auto source = toneChannels (c.channels, c.frames, c.rate);
        const auto file = folder / c.name;
        ASSERT_TRUE (writeAudioFile (file, source, c.rate, c.bits)) << c.name;

        const auto audio = ZoneAudio::decode (basicFormats(), file.getFullPathName());
        ASSERT_NE (audio.buffer, nullptr) << c.name;
        EXPECT_EQ (audio.sampleRate, c.rate) << c.name;
        EXPECT_EQ (audio.buffer->getNumChannels(), std::min (c.channels, 2)) << c.name;
        EXPECT_EQ (audio.buffer->getNumSamples(), c.frames) << c.name;

        for (int ch = 0; ch < audio.buffer->getNumChannels(); ++ch)
        {
            // A 16-bit step is 1 / 32768, about 3e-5, so 1e-4 allows roughly three steps of
            // rounding. The deeper formats must come within 1e-6, which a detour through 16 bits
            // would miss.
            const auto tolerance = c.lossy ? 0.02 : (c.bits == 16 ? 1e-4 : 1e-6);
            double worst = 0.0;
            for (int i = 0; i < c.frames; ++i)
                worst = std::max (worst, (double) std::abs (audio.buffer->getSample (ch, i) - source.getSample (ch, i)));
            if (c.lossy) // the codec smears the waveform; its level must survive
            {
                // Leaves out 4096 frames at each end, so a lossy row needs more than 8192 frames.
                // A sine of level 0.5 has an RMS of about 0.354.
                EXPECT_NEAR (rms (audio.buffer->getReadPointer (ch, 4096), c.frames - 8192), 0.5 / std::sqrt (2.0), tolerance) << c.name;
            }
            else
            {
                EXPECT_LT (worst, tolerance) << c.name << " channel " << ch;
            }
        }
    }
}

TEST (ZoneLoading, decodesFlacAndOggMadeByAnotherEncoder)
{
    // A missing tool fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_EQ (std::system ("command -v sox > /dev/null 2>&1"), 0) << "sox is not installed (tools/setup.sh installs it)";

    TempFolder folder;
    for (auto* name : { "sox.flac", "sox.ogg" })
    {
        const auto file = folder / name;
        // Files from a foreign encoder show that decoding does not merely agree with the
        // framework's own writer. The path is quoted because the command goes through a shell. A
        // gain of -6 dB is a factor of 10^(-6 / 20) = 0.501.
        const auto command = "sox -n -r 48000 -c 2 " + file.getFullPathName().quoted() + " synth 1 sine 1000 gain -6 2> /dev/null";
        ASSERT_EQ (std::system (command.toRawUTF8()), 0) << name;

        const auto audio = ZoneAudio::decode (basicFormats(), file.getFullPathName());
        ASSERT_NE (audio.buffer, nullptr) << name;
        EXPECT_EQ (audio.sampleRate, 48000.0);
        EXPECT_EQ (audio.buffer->getNumChannels(), 2);
        // The tolerance of 0 asks for the exact length, for the lossy file too.
        EXPECT_NEAR (audio.buffer->getNumSamples(), 48000, 0) << name;
        // A full-scale sine 6 dB down has an RMS of 0.5 / sqrt 2.
        EXPECT_NEAR (rms (audio.buffer->getReadPointer (0, 1000), 46000), 0.501 / std::sqrt (2.0), 0.01) << name;
    }
}

TEST (ZoneLoading, keepsAtMostAMinuteAndTwoChannels)
{
    TempFolder folder;
    // The limit is in seconds, not frames: at 8 kHz these 90 seconds are 720000 frames and 480000
    // are kept. At 48 kHz the same number of frames would last 15 seconds and stay whole.
    const auto longFile = toneFile (folder / "ninety.wav", 1, 90 * 8000, 8000.0);
    const auto three = toneFile (folder / "three.wav", 3, 1000, 48000.0);

    const auto longAudio = ZoneAudio::decode (basicFormats(), longFile.getFullPathName());
    ASSERT_NE (longAudio.buffer, nullptr);
    EXPECT_EQ (longAudio.buffer->getNumSamples(), 60 * 8000);

    const auto map = ZoneLoader::buildMap (basicFormats(), { zoneOf (longFile) }, nullptr);
    EXPECT_EQ (map.zones[0].zone.end, 60 * 8000) << "end 0 becomes the loaded length";

    const auto threeAudio = ZoneAudio::decode (basicFormats(), three.getFullPathName());
    ASSERT_NE (threeAudio.buffer, nullptr);
    ASSERT_EQ (threeAudio.buffer->getNumChannels(), 2);
    const auto expected = toneChannels (3, 1000, 48000.0);
    // The first two channels are kept as they are, not mixed. At frame 37 the three tones stand
    // near 0.23, 0.41 and 0.50, so a mix or a swap would miss by far more than 1e-4.
    EXPECT_NEAR (threeAudio.buffer->getSample (0, 37), expected.getSample (0, 37), 1e-4);
    EXPECT_NEAR (threeAudio.buffer->getSample (1, 37), expected.getSample (1, 37), 1e-4);
}

TEST (ZoneLoading, anEmptyFileGivesOneSilentFrame)
{
    TempFolder folder;
    for (auto* name : { "empty.wav", "empty.aiff", "empty.flac" })
    {
        const auto file = folder / name;
        ASSERT_TRUE (writeAudioFile (file, juce::AudioBuffer<float> (2, 0), 44100.0)) << name;
        const auto audio = ZoneAudio::decode (basicFormats(), file.getFullPathName());
        // An empty file differs from an unreadable one, which gives a null buffer. One frame is
        // the least that leaves room for start 0 and end 1, as the map below shows.
        ASSERT_NE (audio.buffer, nullptr) << name;
        EXPECT_EQ (audio.buffer->getNumSamples(), 1) << name;
        EXPECT_EQ (audio.buffer->getSample (0, 0), 0.0f) << name;
    }

    const auto map = ZoneLoader::buildMap (basicFormats(), { zoneOf (folder / "empty.wav") }, nullptr);
    EXPECT_EQ (map.zones[0].zone.start, 0);
    EXPECT_EQ (map.zones[0].zone.end, 1);
}

TEST (ZoneLoading, unreadableFilesGiveSilentZones)
{
    TempFolder folder;
    juce::Random random (7);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    (folder / "noise.wav").replaceWithData (noise.getData(), noise.getSize());
    (folder / "text.flac").replaceWithText ("not audio");
    (folder / "half.ogg").replaceWithData ("OggS", 4);
    rawWav (folder / "fine.wav", 48000, 1, 100);
    // 40000000 * 60 is 2.4e9, above the signed 32-bit maximum of about 2.147e9, so a frame limit
    // worked out in int would overflow.
    rawWav (folder / "fast.wav", 40000000, 1, 100);      // rate x 60 beyond 32 bits
    // The same 32 bits read as a signed int give 4000000000 - 2^32 = -294967296.
    rawWav (folder / "negative.wav", 4000000000u, 1, 100); // reads as a negative rate
    rawWav (folder / "zero-rate.wav", 0, 1, 100);
    rawWav (folder / "no-channels.wav", 48000, 0, 100);

    struct Case { const char* name; bool readable; };
    const Case cases[] {
        { "fine.wav", true }, { "missing.wav", false }, { "noise.wav", false }, { "text.flac", false },
        { "half.ogg", false }, { "fast.wav", false }, { "negative.wav", false }, { "zero-rate.wav", false },
        { "no-channels.wav", false }, { "", false },
    };

    std::vector<SampleZone> zones;
    for (const auto& c : cases)
        zones.push_back (zoneOf (folder / c.name));
    zones.push_back ({}); // an empty path
    // The zone gets a relative path before buildMap sees it. It has no row in cases, so its null
    // buffer is checked separately after the loop.
    zones.back().file = "relative/path.wav";

    const auto map = ZoneLoader::buildMap (basicFormats(), zones, nullptr);
    ASSERT_EQ (map.zones.size(), zones.size());
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_EQ (map.zones[i].buffer != nullptr, cases[i].readable) << cases[i].name;
        if (! cases[i].readable)
        {
            // A silent zone still carries a usable positive rate, not the zero or negative one its
            // header may claim.
            EXPECT_EQ (map.zones[i].sourceSampleRate, 44100.0) << cases[i].name;
        }
    }
    EXPECT_EQ (map.zones.back().buffer, nullptr);

    // Such zones stay in the list and never sound.
    LoaderRig rig;
    rig.sampler.installMap (map);
    rig.sampler.handOver();
    juce::AudioBuffer<float> mix (2, 512);
    juce::MidiBuffer midi;
    // The silent zones made by zoneOf have the same keys and velocities as the readable one, so
    // this note falls on them as well. The readable file holds 100 frames at 8000 / 32768, about
    // 0.24, which puts sound at the start of the block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    mix.clear();
    rig.sampler.renderChunk (512, mix, midi);
    EXPECT_GT (mix.getMagnitude (0, 0, 512), 0.0f) << "the readable zone plays";
}

TEST (ZoneLoading, aFileIsDecodedOnceAndReusedAfterAnEdit)
{
    TempFolder folder;
    const auto a = toneFile (folder / "a.wav", 1, 4800, 48000.0);
    const auto b = toneFile (folder / "b.wav", 2, 4800, 48000.0);

    LoaderRig rig;
    rig.loader.setZones ({ zoneOf (a, 40), zoneOf (b), zoneOf (a, 50) });
    ASSERT_TRUE (rig.waitForLoads());
    // Taken before the second load, which replaces sharedMap; the buffers of both maps are
    // compared by address below.
    const auto first = rig.sampler.sharedMap;
    ASSERT_NE (first->zones[0].buffer, nullptr);
    EXPECT_EQ (first->zones[0].buffer, first->zones[2].buffer);

    // Gone from disk: only reuse can still give the zones their audio.
    ASSERT_TRUE (a.deleteFile() && b.deleteFile());
    auto edited = std::vector<SampleZone> { zoneOf (a, 40), zoneOf (b), zoneOf (a, 50) };
    edited[1].root = 72;
    edited[1].gain = -6.0f;
    rig.loader.setZones (edited);
    ASSERT_TRUE (rig.waitForLoads());

    const auto second = rig.sampler.sharedMap;
    ASSERT_NE (second, first);
    EXPECT_EQ (second->zones[1].zone.root, 72);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (second->zones[i].buffer, first->zones[i].buffer) << i;
}

TEST (ZoneLoading, destroyingTheOwnerWithJobsQueuedRunsNoCompletion)
{
    TempFolder folder;
    const auto big = toneFile (folder / "big.wav", 2, 60 * 48000, 48000.0);

    // The growing sleep moves the teardown from before the decoding to somewhere within it. With
    // one worker, several of the four jobs are likely to be still queued then.
    for (int round = 0; round < 3; ++round)
    {
        auto rig = std::make_unique<LoaderRig>();
        auto changes = std::make_unique<ChangeCounter> (rig->zonesChanged);
        for (int i = 0; i < 4; ++i)
            rig->loader.setZones ({ zoneOf (big, 40 + i) });

        // Let the first job start decoding (round 0 destroys before it can).
        juce::Thread::sleep (round * 5);
        // The counter goes first, because its destructor unregisters from a broadcaster that is a
        // member of the rig.
        changes.reset();
        rig.reset();

        // Anything the jobs posted now runs against a destroyed owner; it must do nothing.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    SUCCEED();
}

TEST (ZoneLoading, shutdownReturnsOnlyOnceTheRunningJobHasFinished)
{
    TempFolder folder;
    const auto big = toneFile (folder / "big.wav", 2, 60 * 48000, 48000.0);

    LoaderRig rig;
    rig.loader.setZones ({ zoneOf (big) });
    rig.loader.setZones ({ zoneOf (big, 50) });
    // Waits until a job is really running, since a queued one could just be removed. The second
    // condition ends the loop if both jobs finish before they are seen, which would otherwise spin
    // forever.
    while (rig.loaderPool.getNamesOfAllJobs (true).isEmpty() && rig.loaderPool.getNumJobs() > 0)
        juce::Thread::yield();

    // Even when the first wait gives up at once, nothing may be left running
    // that reads the format manager.
    rig.alive->store (false);
    // The wait of 0 ms must not cut the shutdown short. The rig's destructor calls finishJobs
    // again, so it also has to cope with an empty pool.
    ZoneLoader::finishJobs (rig.loaderPool, 0);
    EXPECT_EQ (rig.loaderPool.getNumJobs(), 0);
}

TEST (ZoneLoading, headersThatClaimMoreAudioThanTheBudgetLeaveLaterZonesSilent)
{
    // 44-byte WAV files whose headers each claim a minute at 48 kHz mono (11.5 MB
    // of buffer each): sized from the header, ten would take 115 MB from a file of
    // 440 bytes. Within a 40 MB budget three decode, the rest stay silent.
    TempFolder folder;
    std::vector<SampleZone> zones;
    for (int i = 0; i < 10; ++i)
    {
        const auto file = folder / ("claim" + juce::String (i) + ".wav").toRawUTF8();
        // Written here and not with rawWav, which appends all the samples its header announces;
        // these files end right after the header.
        juce::MemoryOutputStream out;
        out.write ("RIFF", 4);
        out.writeInt (36 + 48000 * 60 * 2);
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);
        out.writeShort (1);
        out.writeInt (48000);
        out.writeInt (96000);
        out.writeShort (2);
        out.writeShort (16);
        out.write ("data", 4);
        out.writeInt (48000 * 60 * 2);
        file.replaceWithData (out.getData(), out.getDataSize());
        zones.push_back (zoneOf (file));
    }
    const auto small = toneFile (folder / "small.wav", 1, 4800, 48000.0);
    // Three claims take 34560000 of 41943040 bytes, and the 7383040 left are too few for a fourth.
    // This zone needs only 4800 * 4 = 19200, so a zone that does not fit must not end the pass for
    // those after it.
    zones.push_back (zoneOf (small));
    zones.push_back (zoneOf (folder / "claim0.wav")); // shares what already decoded

    const auto map = ZoneLoader::buildMap (basicFormats(), zones, nullptr, {}, 40 * 1024 * 1024);
    ASSERT_EQ (map.zones.size(), zones.size()) << "silent zones stay in the list";
    int withAudio = 0;
    for (int i = 0; i < 10; ++i)
        withAudio += map.zones[(size_t) i].buffer != nullptr ? 1 : 0;
    EXPECT_EQ (withAudio, 3);
    EXPECT_EQ (map.zones[0].buffer->getNumSamples(), 48000 * 60) << "what fits is still sized from the header";
    EXPECT_NE (map.zones[10].buffer, nullptr) << "a small file after them still fits";
    EXPECT_EQ (map.zones[11].buffer, map.zones[0].buffer) << "a shared buffer costs nothing more";

    // A previous map's buffers count as well when they are taken over.
    const auto again = ZoneLoader::buildMap (basicFormats(), zones, &map, {}, 12 * 1024 * 1024);
    EXPECT_NE (again.zones[0].buffer, nullptr);
    EXPECT_EQ (again.zones[1].buffer, nullptr);
    // A stereo minute at 48 kHz takes 23040000 bytes, so the default budget has room for at least
    // eleven different files of that size.
    EXPECT_GT (ZoneLoader::audioBudgetBytes(), (juce::int64) 256 * 1024 * 1024);
}
