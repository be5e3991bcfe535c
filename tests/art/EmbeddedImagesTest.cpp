/*
 * Checks the pictures compiled into the two resource sets, MurmelAssets and QuentoAssets, against
 * one table of expected names and sizes. Tests reach a picture in two ways: bytesOf fetches the
 * raw PNG bytes by resource name, imageOf the decoded image by file name, and the maker flag picks
 * the set for both. The raw bytes are compared with the files on disk and with the PNG header, the
 * decoded images with the expected size and transparency. Separate case lists pin down which names
 * the lookups must refuse.
 */
#include "ArtTestSupport.h"

#include "assets/MurmelAsset.h"
#include "quento/EmbeddedImage.h"

#include <MurmelAssets.h>
#include <QuentoAssets.h>

#include <gtest/gtest.h>

#include <cstring>

#include <functional>

namespace
{
using murmel::test::sourceRoot;

struct Picture
{
    const char* resource;
    const char* file;
    int width, height;
    bool maker;
};

// The order counts: rows 0 to 7 must follow MurmelAssets::namedResourceList and rows 8 and 9 the
// list of QuentoAssets, because the listing test pairs them by index. A new picture also needs the
// fixed counts there raised.
const Picture pictures[] = {
    { "station_chord_png", "station_chord.png", 640, 400, false },
    { "station_rec1_png", "station_rec1.png", 240, 200, false },
    { "station_rec2_png", "station_rec2.png", 240, 200, false },
    { "station_rec3_png", "station_rec3.png", 240, 200, false },
    { "mrknob_mint_160_png", "mrknob_mint_160.png", 160, 7680, false },
    { "mrknob_peri_160_png", "mrknob_peri_160.png", 160, 7680, false },
    { "mrknob_pink_160_png", "mrknob_pink_160.png", 160, 7680, false },
    { "mrknob_yellow_160_png", "mrknob_yellow_160.png", 160, 7680, false },
    { "quento_badge_128_png", "quento_badge_128.png", 128, 128, true },
    { "knob_murmelmidi_128_png", "knob_murmel-midi_128.png", 128, 128, true },
};

const char* bytesOf (const Picture& p, int& size)
{
    return p.maker ? QuentoAssets::getNamedResource (p.resource, size)
                   : MurmelAssets::getNamedResource (p.resource, size);
}

juce::Image imageOf (const Picture& p)
{
    return p.maker ? quento::art::embeddedImage (p.file) : murmel::murmelAsset (p.file);
}

TEST (EmbeddedImages, ListsEveryPictureInOrderWithItsFileName)
{
    // Asserted first, because the loops below index the lists with fixed bounds and would read
    // past the end of a shorter one.
    ASSERT_EQ (MurmelAssets::namedResourceListSize, 8);
    ASSERT_EQ (QuentoAssets::namedResourceListSize, 2);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ (MurmelAssets::namedResourceList[i], pictures[i].resource);
        EXPECT_STREQ (MurmelAssets::originalFilenames[i], pictures[i].file);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ (QuentoAssets::namedResourceList[i], pictures[8 + i].resource);

    EXPECT_STREQ (MurmelAssets::getNamedResourceOriginalFilename ("station_rec2_png"), "station_rec2.png");
    EXPECT_EQ (MurmelAssets::getNamedResourceOriginalFilename ("station_rec2.png"), nullptr);
    // The hyphen of the file name is dropped in the resource name, so swapping the dot for an
    // underscore is not enough to get from one to the other.
    EXPECT_STREQ (QuentoAssets::getNamedResourceOriginalFilename ("knob_murmelmidi_128_png"), "knob_murmel-midi_128.png");
}

TEST (EmbeddedImages, ResourceLookupTakesOnlyResourceNames)
{
    const struct
    {
        const char* name;
        bool found;
    } cases[] = { { nullptr, false }, { "", false }, { "station_chord_png", true },
                  { "station_chord.png", false }, { "STATION_CHORD_PNG", false }, { "quento_badge_128_png", false } };

    for (const auto& c : cases)
    {
        // Starts at -1 so that the check for 0 below proves that a failed lookup writes the size
        // itself.
        int size = -1;
        const auto* data = MurmelAssets::getNamedResource (c.name, size);
        EXPECT_EQ (data != nullptr, c.found) << (c.name == nullptr ? "(null)" : c.name);
        EXPECT_EQ (size > 0, c.found);
        if (! c.found)
        {
            EXPECT_EQ (size, 0);
        }
    }
}

TEST (EmbeddedImages, EmbeddedBytesAreTheCommittedFiles)
{
    for (const auto& p : pictures)
    {
        int size = 0;
        const auto* data = bytesOf (p, size);
        ASSERT_NE (data, nullptr) << p.file;

        juce::MemoryBlock onDisk;
        // Read from the source tree at run time, so a picture changed after the last build shows
        // up as a mismatch.
        ASSERT_TRUE (sourceRoot().getChildFile ("assets/images").getChildFile (p.file).loadFileAsData (onDisk)) << p.file;
        EXPECT_EQ (static_cast<size_t> (size), onDisk.getSize()) << p.file;
        EXPECT_TRUE (onDisk.matches (data, static_cast<size_t> (size))) << p.file << " is stale: rebuild";
    }
}

TEST (EmbeddedImages, EveryPictureIsAnEightBitRgbaPngOfItsSize)
{
    for (const auto& p : pictures)
    {
        int size = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*> (bytesOf (p, size));
        // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum
        // 4), so this keeps the fixed offsets read below, up to 28, inside the data.
        ASSERT_GT (size, 33) << p.file;

        // Signature, then the IHDR chunk: width, height, depth, colour type, ..., interlace.
        const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
        EXPECT_EQ (std::memcmp (bytes, signature, 8), 0) << p.file;
        EXPECT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0) << p.file;
        // The bytes must be unsigned: 640 is stored as 00 00 02 80, giving 2 * 256 + 128, and a
        // signed 0x80 would turn the result negative.
        const auto bigEndian = [bytes] (int at)
        { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
        EXPECT_EQ (bigEndian (16), p.width) << p.file;
        EXPECT_EQ (bigEndian (20), p.height) << p.file;
        EXPECT_EQ (bytes[24], 8) << p.file;
        EXPECT_EQ (bytes[25], 6) << p.file;
        EXPECT_EQ (bytes[28], 0) << p.file;

        const auto image = imageOf (p);
        ASSERT_TRUE (image.isValid()) << p.file;
        EXPECT_EQ (image.getWidth(), p.width) << p.file;
        EXPECT_EQ (image.getHeight(), p.height) << p.file;
    }
}

TEST (EmbeddedImages, PicturesStandOnATransparentBackground)
{
    for (const auto& p : pictures)
    {
        const auto image = imageOf (p);
        ASSERT_TRUE (image.isValid()) << p.file;

        // Knob strips: the corners of every frame; other pictures: their own corners.
        const int frame = p.width == 160 ? 160 : p.height;
        // A strip of 160 by 7680 gives tops 0, 160, ... 7520, which is 48 frames; for other
        // pictures the frame is the whole height, so the loop runs once. The width of 160 alone
        // marks a strip.
        for (int top = 0; top < p.height; top += frame)
        {
            const juce::Point<int> corners[] = { { 0, top }, { p.width - 1, top }, { 0, top + frame - 1 },
                                                 { p.width - 1, top + frame - 1 } };
            for (auto c : corners)
                EXPECT_EQ (image.getPixelAt (c.x, c.y).getAlpha(), 0) << p.file << " at " << c.x << "," << c.y;
        }
    }
}

TEST (EmbeddedImages, ImageLookupMatchesTheExactFileNameOfItsOwnSet)
{
    const struct
    {
        std::function<juce::Image (const juce::String&)> lookup;
        const char* name;
        int width; // 0: a null image
    } cases[] = {
        { murmel::murmelAsset, "station_chord.png", 640 },
        { murmel::murmelAsset, "STATION_CHORD.PNG", 0 },
        { murmel::murmelAsset, "Station_chord.png", 0 },
        { murmel::murmelAsset, "station_chord_png", 0 },
        { murmel::murmelAsset, "", 0 },
        { murmel::murmelAsset, "quento_badge_128.png", 0 },
        { murmel::murmelAsset, "mrknob_yellow_160.png", 160 },
        { quento::art::embeddedImage, "quento_badge_128.png", 128 },
        { quento::art::embeddedImage, "knob_murmel-midi_128.png", 128 },
        { quento::art::embeddedImage, "knob_murmelmidi_128_png", 0 },
        { quento::art::embeddedImage, "station_chord.png", 0 },
        { quento::art::embeddedImage, "mrknob_pink_160.png", 0 },
    };

    for (const auto& c : cases)
    {
        const auto image = c.lookup (c.name);
        EXPECT_EQ (image.isValid(), c.width > 0) << c.name;
        if (c.width > 0)
        {
            EXPECT_EQ (image.getWidth(), c.width) << c.name;
        }
    }
}

TEST (EmbeddedImages, KnobStripsHoldFortyEightSquareFrames)
{
    for (const auto* name : { "mrknob_pink_160.png", "mrknob_yellow_160.png", "mrknob_peri_160.png", "mrknob_mint_160.png" })
    {
        const auto strip = murmel::murmelAsset (name);
        ASSERT_TRUE (strip.isValid()) << name;
        EXPECT_EQ (strip.getHeight() / strip.getWidth(), 48) << name;
        // The division above drops a remainder, so a height of 7700 would still give 48; this
        // check catches the partial frame.
        EXPECT_EQ (strip.getHeight() % strip.getWidth(), 0) << name;
    }
}
} // namespace
