// Draws every picture the program embeds and writes it as a PNG into the
// folder given on the command line (default: assets/images). Run it after
// changing the art and commit its output.

#include "ArtDrawings.h"

#include "editor/look/Palettes.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // JUCE's file stream opens an existing file at its end, so without the delete a new PNG would
    // be appended to the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    // Must outlive all drawing below, as JUCE's fonts and images rely on the state it sets up.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is resolved against the working directory, while an absolute path is
    // taken as it is.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "assets/images");
    folder.createDirectory();

    using namespace murmel;
    // The whole table is rendered before the first file is written.
    const std::pair<const char*, juce::Image> pictures[] = {
        { "station_chord.png", art::chordMachine() },
        { "station_rec1.png", art::silverRecorder() },
        { "station_rec2.png", art::uprightRecorder() },
        { "station_rec3.png", art::flatRecorder() },
        { "mrknob_mint_160.png", art::knobStrip (col::mint) },
        { "mrknob_peri_160.png", art::knobStrip (col::peri) },
        { "mrknob_pink_160.png", art::knobStrip (col::pink) },
        { "mrknob_yellow_160.png", art::knobStrip (col::yellow) },
        { "quento_badge_128.png", art::makerBadge() },
        { "knob_murmel-midi_128.png", art::mascot() },
    };

    int failures = 0;
    for (const auto& [name, image] : pictures)
    {
        const auto file = folder.getChildFile (name);
        const bool ok = writePng (image, file);
        std::cout << (ok ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << " x "
                  << image.getHeight() << ")\n";
        // A failed write is counted and the loop goes on, so one run reports every bad file; any
        // failure makes the exit code 1.
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
