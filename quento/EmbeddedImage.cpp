/*
 * Hands the QuentoAssets name list and its two accessor functions to the shared lookup template,
 * which does the matching and decoding for any such set.
 */
#include "EmbeddedImage.h"

#include "ImageLookup.h"

#include <QuentoAssets.h>

namespace quento::art
{

juce::Image embeddedImage (const juce::String& fileName)
{
    return detail::imageByFileName (QuentoAssets::namedResourceList, QuentoAssets::namedResourceListSize,
                                            QuentoAssets::getNamedResourceOriginalFilename,
                                            QuentoAssets::getNamedResource, fileName);
}

} // namespace quento::art
