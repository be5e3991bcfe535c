#pragma once

namespace murmel
{

/** Whether the user asked the desktop for less motion. Linux has no system-wide
    switch; the environment variable MURMEL_REDUCE_MOTION ("1" or "0") decides when
    set, otherwise GNOME's "enable-animations" desktop setting, otherwise not set.

    readReduceMotion() looks the preference up (done once when a window opens);
    reduceMotion() returns the value found last and is cheap enough for every paint. */
bool readReduceMotion();
bool reduceMotion();

} // namespace murmel
