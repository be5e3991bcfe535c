/*
 * Holds one name per effect module, indexed by its FxModule value, so both orders must match.
 */
#include "sound/fx/FxModule.h"

namespace murmel
{

const std::array<const char*, numFxModules>& fxNames()
{
    static const std::array<const char*, numFxModules> names {
        "Gain", "EQ", "Compressor", "Distortion", "Chorus",
        "Phaser", "Delay", "Reverb", "Convolution", "Tape"
    };
    return names;
}

} // namespace murmel
