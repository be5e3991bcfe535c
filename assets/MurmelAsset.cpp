/*
 * Looks up an embedded image by its original file name, passing the generated MurmelAssets tables
 * and accessor functions to the shared lookup.
 */
#include "MurmelAsset.h"

#include "quento/ImageLookup.h"

#include <MurmelAssets.h>

namespace murmel
{

juce::Image murmelAsset (const juce::String& fileName)
{
    return quento::art::detail::imageByFileName (MurmelAssets::namedResourceList, MurmelAssets::namedResourceListSize,
                                    MurmelAssets::getNamedResourceOriginalFilename,
                                    MurmelAssets::getNamedResource, fileName);
}

} // namespace murmel
