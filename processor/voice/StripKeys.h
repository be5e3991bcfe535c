#pragma once

#include <cstdint>
#include <optional>

namespace murmel
{

/** The note strip's keys: notes 36 to 96, five octaves and the top C, 36 white keys. */
constexpr int32_t stripLowest = 36, stripHighest = 96, stripWhiteKeys = 36;

/** A key of the strip: a white key by its index from the left, or a black key by
    the number of white keys left of it (it straddles that boundary). */
struct StripKey
{
    bool black = false;
    int32_t index = 0;
};

/** The key that shows a note, or nothing for a note off the strip. */
std::optional<StripKey> stripKey (int32_t note);

} // namespace murmel
