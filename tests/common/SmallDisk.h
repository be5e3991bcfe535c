#pragma once

#include <juce_core/juce_core.h>

namespace murmel::test
{

/** A tiny file system of its own (a tmpfs), so a test can fill it and watch a write
    run out of room the way it does on a full disk: the system reports a short write
    or "no space left", not an error the test made up. Mounting needs root (as the
    test machines run); when it cannot be mounted, mounted is false and error says why,
    and the test must fail on it rather than pass without a full disk. */
class SmallDisk
{
public:
    explicit SmallDisk (juce::int64 sizeInBytes = 1024 * 1024);
    ~SmallDisk();

    SmallDisk (const SmallDisk&) = delete;
    SmallDisk& operator= (const SmallDisk&) = delete;

    /** Fills the disk with a file of its own until at most bytesLeft stay free
        (the disk counts in whole pages of 4096 bytes). False when it cannot. */
    bool leaveFree (juce::int64 bytesLeft);

    /** Removes the filling, so the whole disk is free again. */
    void emptyFilling();

    juce::int64 freeBytes() const;

    juce::File operator/ (const char* name) const { return dir.getChildFile (name); }

    juce::File dir;
    bool mounted = false;
    juce::String error;

private:
    juce::File filling() const { return dir.getChildFile (".filling"); }
};

} // namespace murmel::test
