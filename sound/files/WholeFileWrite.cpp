#include "sound/files/WholeFileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murmel
{

/** Writes straight through to the file at its own position; the file itself keeps
    the verdict, so the stream can be deleted by whoever was handed it. */
class WholeFileWrite::Stream final : public juce::OutputStream
{
public:
    explicit Stream (WholeFileWrite& owner) : file (owner) {}

    // Nothing is held back, so there is nothing to flush.
    void flush() override {}

    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        if (newPosition < 0)
            return false;
        position = newPosition;
        return true;
    }

    bool write (const void* data, size_t size) override
    {
        if (! file.writeAt (position, data, size))
            return false;
        position += (juce::int64) size;
        return true;
    }

private:
    WholeFileWrite& file;
    juce::int64 position = 0;
};

WholeFileWrite::WholeFileWrite (const juce::File& targetFile)
    : target (targetFile), temporary (targetFile, juce::TemporaryFile::useHiddenFile)
{
    // The same permissions as the framework's file streams give a new file.
    fd = ::open (temporary.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

WholeFileWrite::~WholeFileWrite()
{
    if (fd >= 0)
        ::close (fd);
    // The temporary file deletes what is left of the new file.
}

std::unique_ptr<juce::OutputStream> WholeFileWrite::createStream()
{
    return std::make_unique<Stream> (*this);
}

bool WholeFileWrite::writeAt (juce::int64 position, const void* data, size_t size)
{
    if (fd < 0 || failed)
        return false;

    // The system may take only part of a write (a full disk takes what still fits and
    // refuses the rest on the next call), so the rest is asked for until all is taken.
    auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto written = ::pwrite (fd, bytes, size, (off_t) position);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            failed = true;
            return false;
        }
        bytes += written;
        size -= (size_t) written;
        position += written;
    }
    end = std::max (end, position);
    return true;
}

bool WholeFileWrite::closeFile()
{
    if (fd < 0)
        return false;

    // Some file systems report a lost write only when the file is synced or closed.
    bool ok = ::fsync (fd) == 0;
    struct stat info {};
    ok = ::fstat (fd, &info) == 0 && (juce::int64) info.st_size == end && ok;
    ok = ::close (fd) == 0 && ok;
    fd = -1;
    return ok;
}

bool WholeFileWrite::finish()
{
    const bool closed = closeFile();
    if (! closed || failed)
        return false;

    // A rename replaces the target in one step; the framework's move deletes the
    // target first, which would lose it if the move then failed.
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

bool writeWholeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    WholeFileWrite file (target);
    if (! file.openedOk())
        return false;

    bool wrote = false;
    {
        auto stream = file.createStream();
        wrote = write (*stream);
    }
    return wrote && file.finish();
}

bool copyWholeFile (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream in (source);
    if (! in.openedOk())
        return false;

    const auto size = in.getTotalLength();
    return writeWholeFile (target, [&] (juce::OutputStream& out) {
        constexpr int blockSize = 1 << 16;
        juce::HeapBlock<char> block (blockSize);
        juce::int64 copied = 0;
        for (int got; (got = in.read (block, blockSize)) > 0; copied += got)
            if (! out.write (block, (size_t) got))
                return false;
        // A read that failed part way ends early, like the end of the file.
        return in.getStatus().wasOk() && copied == size;
    });
}

} // namespace murmel
