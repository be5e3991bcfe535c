#pragma once

// Audio files whose headers say what their writer likes, byte by byte: the channel
// counts, bit depths and block sizes that make the framework's readers overflow a
// buffer, divide by zero or never finish, beside headers that are odd but honest.
#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>

namespace murmel::test
{

/** The numbers a WAV header holds; the block align is channels x bits / 8 (in 16 bits,
    as a writer that overflows would store it) unless given. */
struct WavHeader
{
    juce::uint16 format = 1; // 1 PCM, 3 float
    juce::uint16 channels = 2;
    juce::uint32 rate = 48000;
    juce::uint16 bits = 16;
    std::optional<juce::uint16> blockAlign;
    int frames = 1000; // of bytesPerFrame each, or of 4 bytes where that is 0
    std::optional<juce::uint32> declaredDataBytes; // what the data chunk claims, if not the truth
};

/** Bytes of sound data: a quiet sine at every 16-bit word, honest in any layout. */
inline void writeSoundData (juce::MemoryOutputStream& out, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes / 2; ++i)
    {
        const auto word = (short) std::lround (3000.0 * std::sin (0.05 * i));
        bigEndian ? out.writeShortBigEndian (word) : out.writeShort (word);
    }
}

inline juce::uint16 blockAlignOf (const WavHeader& h)
{
    return h.blockAlign.value_or ((juce::uint16) ((juce::uint32) h.channels * h.bits / 8));
}

inline juce::File writeWav (const juce::File& file, const WavHeader& h)
{
    const auto align = blockAlignOf (h);
    const int dataBytes = h.frames * (align > 0 ? align : 4);
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) h.format);
    out.writeShort ((short) h.channels);
    out.writeInt ((int) h.rate);
    out.writeInt ((int) (h.rate * align));
    out.writeShort ((short) align);
    out.writeShort ((short) h.bits);
    out.write ("data", 4);
    out.writeInt ((int) h.declaredDataBytes.value_or ((juce::uint32) dataBytes));
    writeSoundData (out, dataBytes, false);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** An AIFF with a COMM chunk of the given numbers; without sound data the reader
    takes the COMM chunk's frame count as it stands. */
inline juce::File writeAiff (const juce::File& file, juce::uint16 channels, juce::uint16 bits, int frames, bool withSoundData)
{
    const int dataBytes = withSoundData ? frames * juce::jmax (1, channels * bits / 8) : 0;
    juce::MemoryOutputStream out;
    out.write ("FORM", 4);
    out.writeIntBigEndian (4 + 26 + (withSoundData ? 16 + dataBytes : 0));
    out.write ("AIFFCOMM", 8);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian ((short) channels);
    out.writeIntBigEndian (frames);
    out.writeShortBigEndian ((short) bits);
    const juce::uint8 rate48k[10] { 0x40, 0x0e, 0xbb, 0x80, 0, 0, 0, 0, 0, 0 }; // 48000 as an 80-bit float
    out.write (rate48k, sizeof (rate48k));
    if (withSoundData)
    {
        out.write ("SSND", 4);
        out.writeIntBigEndian (8 + dataBytes);
        out.writeIntBigEndian (0);
        out.writeIntBigEndian (0);
        writeSoundData (out, dataBytes, true);
    }
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

/** One hostile or odd header and whether a reader refuses it. */
struct HostileHeaderCase
{
    const char* name;
    bool refused;
    WavHeader wav;
    bool aiff = false; // an AIFF of wav's channels and bits and frames, without sound data
};

inline WavHeader wavOf (juce::uint16 format, juce::uint16 channels, juce::uint16 bits,
                        std::optional<juce::uint16> blockAlign = std::nullopt, int frames = 1000)
{
    return { format, channels, 48000, bits, blockAlign, frames, std::nullopt };
}

/** Every reader of audio files is shown these: 3 channels is a real layout (its first
    channels are used); the rest make no sense and read as an unreadable file. */
inline const HostileHeaderCase hostileHeaders[] {
    { "0 channels", true, wavOf (1, 0, 16) },
    { "3 channels", false, wavOf (1, 3, 16) },
    { "1024 channels", true, wavOf (1, 1024, 16) },
    { "2048 channels of 24 bits", true, wavOf (1, 2048, 24, std::nullopt, 2) }, // frames too wide to advance
    { "32768 channels", true, wavOf (1, 32768, 16) },
    { "65535 channels", true, wavOf (1, 65535, 16) }, // block align 65534
    { "block align 6 for 2 x 16 bits", true, wavOf (1, 2, 16, 6) },
    { "block align 2 for 2 x 16 bits", true, wavOf (1, 2, 16, 2) },
    { "0 bits", true, wavOf (1, 2, 0) },
    { "7 bits", true, wavOf (1, 2, 7) },
    { "64-bit float", true, wavOf (3, 2, 64) },
    { "16-bit float", true, wavOf (3, 2, 16) },
    { "AIFF of 0 bits", true, wavOf (1, 2, 0), true },
    { "AIFF of 65535 channels", true, wavOf (1, 65535, 16), true },
};

inline juce::File writeHostile (const juce::File& folder, const HostileHeaderCase& c)
{
    const auto file = folder.getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + (c.aiff ? ".aiff" : ".wav"));
    return c.aiff ? writeAiff (file, c.wav.channels, c.wav.bits, c.wav.frames, false) : writeWav (file, c.wav);
}

} // namespace murmel::test
