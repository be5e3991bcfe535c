#include "sound/files/SaneAudioHeader.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace murmel
{
namespace
{
// The framework's format names, which its readers carry.
const juce::String wavFormatName ("WAV file"), aiffFormatName ("AIFF file");

// A format chunk further in than this many chunks is not looked for.
constexpr int chunksSearched = 64;

/** The numbers of a WAV format chunk, read as the file holds them (unsigned). */
struct WavFormat
{
    juce::uint32 channels = 0, bits = 0, blockAlign = 0;
};

std::optional<WavFormat> readWavFormat (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    char magic[4] {};
    if (in.read (magic, 4) != 4 || ! (std::memcmp (magic, "RIFF", 4) == 0 || std::memcmp (magic, "RF64", 4) == 0))
        return std::nullopt;
    in.skipNextBytes (4);
    if (in.read (magic, 4) != 4 || std::memcmp (magic, "WAVE", 4) != 0)
        return std::nullopt;

    for (int i = 0; i < chunksSearched && ! in.isExhausted(); ++i)
    {
        char type[4] {};
        if (in.read (type, 4) != 4)
            return std::nullopt;
        const auto length = (juce::uint32) in.readInt();
        const auto next = in.getPosition() + (juce::int64) length + (length & 1);
        if (std::memcmp (type, "fmt ", 4) == 0)
        {
            if (length < 16)
                return std::nullopt;
            in.skipNextBytes (2); // format tag
            WavFormat f;
            f.channels = (juce::uint16) in.readShort();
            in.skipNextBytes (8); // rate, bytes per second
            f.blockAlign = (juce::uint16) in.readShort();
            f.bits = (juce::uint16) in.readShort();
            return f;
        }
        if (! in.setPosition (next))
            return std::nullopt;
    }
    return std::nullopt;
}

juce::Result wavFormatAgrees (const juce::AudioFormatReader& reader, const juce::File& file)
{
    const auto format = readWavFormat (file);
    if (! format)
        return juce::Result::fail ("no format chunk the reader's numbers can be checked against");
    if (format->channels != reader.numChannels || format->bits != reader.bitsPerSample)
        return juce::Result::fail ("the header declares " + juce::String (format->channels) + " channels of "
                                   + juce::String (format->bits) + " bits");
    if (format->blockAlign != format->channels * format->bits / 8)
        return juce::Result::fail ("the header's block align of " + juce::String (format->blockAlign)
                                   + " bytes disagrees with " + juce::String (format->channels) + " channels of "
                                   + juce::String (format->bits) + " bits");
    return juce::Result::ok();
}
} // namespace

juce::Result saneAudioHeader (const juce::AudioFormatReader& reader, const juce::File& file)
{
    const auto& name = reader.getFormatName();
    const auto bytePacked = name == wavFormatName || name == aiffFormatName;

    // numChannels is unsigned: WAV and AIFF hold the count in 16 bits, which the
    // framework reads signed, so 32768 and more arrive as over four billion.
    if (reader.numChannels < 1 || reader.numChannels > audioHeader::maxChannels)
    {
        const auto declared = bytePacked ? (reader.numChannels & 0xffffu) : reader.numChannels;
        return juce::Result::fail ("the header declares " + juce::String ((juce::int64) declared)
                                   + " channels (1 to " + juce::String (audioHeader::maxChannels) + " can be read)");
    }
    if (! (std::isfinite (reader.sampleRate) && reader.sampleRate >= 1.0))
        return juce::Result::fail ("the header declares a sample rate of " + juce::String (reader.sampleRate) + " Hz");
    if (reader.lengthInSamples < 0)
        return juce::Result::fail ("the header declares a negative length");

    const auto bits = reader.bitsPerSample;
    if (bits < 1 || bits > 32)
        return juce::Result::fail ("the header declares " + juce::String ((juce::int64) bits) + " bits");
    if (! bytePacked)
        return juce::Result::ok(); // the compressed formats' decoders check their own streams

    // These readers copy whole bytes of 8, 16, 24 or 32 bits; for anything else they
    // leave the audio unwritten or divide by a frame size of 0.
    if ((bits != 8 && bits != 16 && bits != 24 && bits != 32) || (reader.usesFloatingPointData && bits != 32))
        return juce::Result::fail ("the header declares " + juce::String ((juce::int64) bits) + " bits"
                                   + (reader.usesFloatingPointData ? " of float data" : ""));
    return name == wavFormatName ? wavFormatAgrees (reader, file) : juce::Result::ok();
}

} // namespace murmel
