/*
 * Draws one zone's sample as a waveform, dims the parts outside its start and end, and lays the
 * marks on top. show() picks the zone and asks for a repaint, and paint() then reads its positions
 * afresh. The waveform goes through paintWaveform, which keeps it in an image, so showing a zone
 * with other marks on the same audio redraws only the cheap parts.
 */
#include "editor/sampler/WaveView.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

WaveView::WaveView() = default;
WaveView::~WaveView() = default;

void WaveView::show (std::shared_ptr<const SampleMap> newMap, int index)
{
    map = std::move (newMap);
    zone = map != nullptr && index >= 0 && index < (int) map->zones.size() ? &map->zones[(size_t) index] : nullptr;
    // zone points into the map, so the two are set or cleared together: with no zone to show there
    // is nothing to keep alive.
    if (map == nullptr || zone == nullptr)
        map = nullptr;
    repaint();
}

void WaveView::paintWaveform (juce::Graphics& g, const std::shared_ptr<const juce::AudioBuffer<float>>& buffer)
{
    const auto& audio = *buffer;
    const auto w = getWidth(), h = getHeight();
    if (! waveform.isValid() || waveformOf != buffer || waveform.getWidth() != w || waveform.getHeight() != h)
    {
        waveform = juce::Image (juce::Image::ARGB, w, h, true);
        waveformOf = buffer;
        juce::Graphics layer (waveform);
        layer.setColour (col::peri);

        const auto n = (juce::int64) audio.getNumSamples();
        const auto* samples = audio.getReadPointer (0);
        // A sample of 1.0 reaches 45 percent of the height above the middle: in a view 200 pixels
        // high, y = 100 - 90 = 10.
        const auto half = (float) h / 2.0f, scale = 0.45f * (float) h;
        for (int x = 0; x < w; ++x)
        {
            // A column covers at least one frame: with 1000 frames on 300 pixels, column 1 takes
            // frames 3 to 5. The product is 64 bits wide because x * n can outgrow an int on long
            // audio.
            const auto from = (juce::int64) x * n / w;
            const auto to = std::max ((juce::int64) (x + 1) * n / w, from + 1);
            auto lo = samples[from], hi = samples[from];
            for (auto i = from + 1; i < to && i < n; ++i)
            {
                lo = std::min (lo, samples[i]);
                hi = std::max (hi, samples[i]);
            }
            if (lo != hi)
                layer.fillRect (juce::Rectangle<float> ((float) x, half - hi * scale, 1.0f, (hi - lo) * scale));
        }
    }
    g.drawImageAt (waveform, 0, 0);
}

void WaveView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (col::bg);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    if (zone == nullptr || zone->buffer == nullptr)
    {
        g.setColour (col::muted);
        g.setFont (quento::art::gothic (12.0f));
        g.drawText ("Pick a zone to see its sample", getLocalBounds(), juce::Justification::centred, false);
        return;
    }

    paintWaveform (g, zone->buffer);

    const auto& z = zone->zone;
    const auto n = (float) zone->buffer->getNumSamples();
    const auto at = [&] (int32_t frame) { return (float) frame / n * w; };

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, at (z.start), h));
    // An end past the last frame would give a negative width, so it is held at zero.
    g.fillRect (juce::Rectangle<float> (at (z.end), 0.0f, std::max (0.0f, w - at (z.end)), h));

    const auto mark = [&] (int32_t frame, juce::Colour colour, const char* label)
    {
        const auto x = at (frame);
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> (x - 1.0f, 0.0f, 2.0f, h));
        g.setFont (quento::art::gothic (10.0f));
        g.drawText (label, (int) x + 2, 2, 50, 12, juce::Justification::centredLeft, false);
    };

    if (z.mode == PlayMode::loop || z.mode == PlayMode::crossfadeLoop)
    {
        mark (z.loopStart, col::mint, "loop");
        mark (z.loopEnd, col::mint, "");
        if (z.mode == PlayMode::crossfadeLoop && z.crossfade > 0)
        {
            g.setColour (col::yellow.withAlpha ((juce::uint8) 0x4c));
            // at() is linear from zero, so it also turns a length in frames into a width.
            g.fillRect (juce::Rectangle<float> (at (z.loopEnd - z.crossfade), 0.0f, at (z.crossfade), h));
        }
    }
    mark (z.start, col::pink, "start");
    mark (z.end, col::pink, "end");
}

} // namespace murmel
