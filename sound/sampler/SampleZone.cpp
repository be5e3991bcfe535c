/*
 * Turns a zone into a JSON object and back, and compares two zones. Writing and reading share the
 * same key names; a key renamed on one side only would read back as its default. Reading passes
 * numbers through readInt and readFloat, which handle missing keys and extreme values, and then
 * limits each field. File paths may be stored relative to a folder, so both directions need the
 * matching folder.
 */
#include "sound/sampler/SampleZone.h"

#include <cmath>
#include <limits>

namespace murmel
{
namespace
{
// With the folder /a/kit, the path /a/kit/hi/c4.wav becomes hi/c4.wav, while /a/other/c4.wav is
// kept whole.
juce::String fileText (const juce::String& path, const juce::File& folder)
{
    if (folder == juce::File() || ! juce::File::isAbsolutePath (path))
        return path;

    // Built only after the absolute-path check above, because juce::File expects an absolute path.
    const juce::File file (path);
    if (! file.isAChildOf (folder))
        return path;

    return file.getRelativePathFrom (folder).replaceCharacter ('\\', '/');
}

juce::String resolveFile (const juce::String& text, const juce::File& folder)
{
    if (folder == juce::File() || text.startsWithChar ('/') || text.startsWithChar ('~'))
        return text;

    return folder.getChildFile (text).getFullPathName();
}

// The framework's int conversion casts a double or a 64-bit value straight to
// int; values beyond the int range (possible in any hand-edited file) are
// brought to its ends first so the conversion stays defined.
int32_t readInt (const juce::var& object, const juce::Identifier& key, int32_t fallback)
{
    if (! object.hasProperty (key))
        return fallback;

    const auto& v = object[key];
    constexpr auto lo = (double) std::numeric_limits<int32_t>::min();
    constexpr auto hi = (double) std::numeric_limits<int32_t>::max();

    if (v.isDouble())
    {
        const auto d = (double) v;
        // Tested before the limits: comparisons with NaN are false, so jlimit would let it through
        // to a cast that is undefined for it.
        if (std::isnan (d))
            return fallback;
        // The cast drops the fraction, so 60.9 reads as 60, and 3e9 ends at 2147483647.
        return (int32_t) juce::jlimit (lo, hi, d);
    }

    if (v.isInt64())
        return (int32_t) juce::jlimit ((juce::int64) lo, (juce::int64) hi, (juce::int64) v);

    // Other types follow the framework's conversion: true gives 1, the string "72" gives 72, and a
    // JSON null gives 0 rather than the fallback.
    return (int32_t) (int) v;
}

// A value that is not a finite number keeps the default: a NaN gain or pan would
// otherwise pass every limit and poison the mix.
float readFloat (const juce::var& object, const juce::Identifier& key, float fallback)
{
    if (! object.hasProperty (key))
        return fallback;

    const auto d = (double) object[key];
    return std::isfinite (d) ? (float) d : fallback;
}
} // namespace

juce::var SampleZone::toVar (const juce::File& folder) const
{
    // Reference counted: the var returned at the end takes ownership, so there is no delete.
    auto* object = new juce::DynamicObject();
    object->setProperty ("file", fileText (file, folder));
    object->setProperty ("root", root);
    object->setProperty ("lowKey", lowKey);
    object->setProperty ("highKey", highKey);
    object->setProperty ("lowVel", lowVel);
    object->setProperty ("highVel", highVel);
    object->setProperty ("start", start);
    object->setProperty ("end", end);
    object->setProperty ("loopStart", loopStart);
    object->setProperty ("loopEnd", loopEnd);
    object->setProperty ("crossfade", crossfade);
    // Stored as a number, so renumbering PlayMode would change the meaning of saved zones.
    object->setProperty ("mode", (int) mode);
    object->setProperty ("release", release);
    object->setProperty ("gain", (double) gain);
    object->setProperty ("tune", (double) tune);
    object->setProperty ("pan", (double) pan);
    return juce::var (object);
}

SampleZone SampleZone::fromVar (const juce::var& value, const juce::File& folder)
{
    SampleZone z;
    z.file = resolveFile (value.getProperty ("file", juce::var()).toString(), folder);

    z.root = juce::jlimit (0, 127, readInt (value, "root", z.root));
    z.lowKey = juce::jlimit (0, 127, readInt (value, "lowKey", z.lowKey));
    // The low key is already limited here and serves as the lower bound: lowKey 60 with highKey 40
    // reads as 60..60. The velocities below work the same way, so each low value must be read
    // first.
    z.highKey = juce::jlimit (z.lowKey, 127, readInt (value, "highKey", z.highKey));
    z.lowVel = juce::jlimit (1, 127, readInt (value, "lowVel", z.lowVel));
    z.highVel = juce::jlimit (z.lowVel, 127, readInt (value, "highVel", z.highVel));
    z.start = juce::jmax (0, readInt (value, "start", z.start));
    z.end = juce::jmax (0, readInt (value, "end", z.end));
    z.loopStart = juce::jmax (0, readInt (value, "loopStart", z.loopStart));
    z.loopEnd = juce::jmax (0, readInt (value, "loopEnd", z.loopEnd));
    z.crossfade = juce::jmax (0, readInt (value, "crossfade", z.crossfade));
    z.mode = (PlayMode) juce::jlimit (0, numPlayModes - 1, readInt (value, "mode", (int32_t) z.mode));
    z.release = value.hasProperty ("release") && (bool) value["release"];
    z.gain = juce::jlimit (-48.0f, 24.0f, readFloat (value, "gain", z.gain));
    z.tune = juce::jlimit (-1200.0f, 1200.0f, readFloat (value, "tune", z.tune));
    z.pan = juce::jlimit (-1.0f, 1.0f, readFloat (value, "pan", z.pan));
    return z;
}

bool SampleZone::operator== (const SampleZone& o) const noexcept
{
    // Each field of the zone takes part, so a new field has to be added here too. The file is
    // compared as text and the floats exactly.
    return file == o.file && root == o.root && lowKey == o.lowKey && highKey == o.highKey
        && lowVel == o.lowVel && highVel == o.highVel && start == o.start && end == o.end
        && loopStart == o.loopStart && loopEnd == o.loopEnd && crossfade == o.crossfade
        && mode == o.mode && release == o.release && gain == o.gain && tune == o.tune
        && pan == o.pan;
}

} // namespace murmel
