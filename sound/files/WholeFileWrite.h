#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace murmel
{

/** A file written beside its target and moved over it only once every byte is known
    to be on the disk, so a write either happens whole or leaves the old file as it was.

    The framework's file stream cannot promise that: it drops the result of the write
    that empties its buffer (when it seeks, flushes or is deleted), and a short write
    on a full disk leaves its status ok, so a file cut short looks written. Here each
    write is checked to its last byte as it happens, and finishing syncs, closes and
    measures the file before it takes the target's place. Message thread. */
class WholeFileWrite
{
public:
    /** Opens a new hidden file beside target (the folder must exist). */
    explicit WholeFileWrite (const juce::File& target);

    /** An unfinished or failed write leaves nothing behind but the target as it was. */
    ~WholeFileWrite();

    WholeFileWrite (const WholeFileWrite&) = delete;
    WholeFileWrite& operator= (const WholeFileWrite&) = delete;

    bool openedOk() const { return fd >= 0; }

    /** A stream into the new file. Nothing waits in a buffer: every write reaches the
        file or marks this write failed. The stream may be handed to a writer that
        deletes it (the framework's audio writers do, and write their last bytes as
        they go), since the file stays open until finish; it must not outlive this object. */
    std::unique_ptr<juce::OutputStream> createStream();

    /** Syncs and closes the new file, checks that it holds every byte it was given, and
        moves it over the target in one step. False when any of it failed; the target
        is then as it was. */
    bool finish();

private:
    class Stream;

    bool writeAt (juce::int64 position, const void* data, size_t size);
    bool closeFile();

    juce::File target;
    juce::TemporaryFile temporary;
    int fd = -1;
    bool failed = false;
    juce::int64 end = 0; // one past the last byte written
};

/** Writes target whole through write (which returns false on its own failures), or
    leaves it as it was. True only when every byte reached the disk. */
bool writeWholeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write);

/** Copies source to target whole, or leaves target as it was: a copy cut short by a
    full disk is a failure, not a shorter sample. */
bool copyWholeFile (const juce::File& source, const juce::File& target);

} // namespace murmel
