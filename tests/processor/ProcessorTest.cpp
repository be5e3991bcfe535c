#include "processor/MurmelProcessor.h"

#include <gtest/gtest.h>

TEST (Processor, reportsItsName)
{
    murmel::Processor p;
    EXPECT_EQ (p.getName(), "Murmel MIDI");
}
