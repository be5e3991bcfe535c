/*
 * Mounts a size-limited tmpfs on a fresh temporary folder, fills it with a padding file on demand
 * and takes it down at the end. A failed mount leaves mounted false and a reason in error, and
 * leaveFree then refuses, so it does not fill the real disk under the folder. emptyFilling deletes
 * the padding to give the room back.
 */
#include "common/SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace murmel::test
{

SmallDisk::SmallDisk (juce::int64 sizeInBytes)
    : dir (juce::File::createTempFile ("murmel-small-disk"))
{
    if (! dir.createDirectory())
    {
        error = "cannot create " + dir.getFullPathName();
        return;
    }

    const auto options = "size=" + juce::String (sizeInBytes) + ",mode=0777";
    if (::mount ("tmpfs", dir.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV,
                 options.toRawUTF8())
        != 0)
    {
        error = "cannot mount a small tmpfs at " + dir.getFullPathName() + ": " + juce::String (std::strerror (errno))
              + " (the full-disk tests need root)";
        return;
    }
    mounted = true;
}

SmallDisk::~SmallDisk()
{
    // The unmount comes first, since a folder in use as a mount point cannot be removed.
    // MNT_DETACH works even while a file there is still open.
    if (mounted)
        ::umount2 (dir.getFullPathName().toRawUTF8(), MNT_DETACH);
    dir.deleteRecursively();
}

juce::int64 SmallDisk::freeBytes() const
{
    struct statvfs info {};
    if (::statvfs (dir.getFullPathName().toRawUTF8(), &info) != 0)
        return -1;
    return (juce::int64) info.f_bavail * (juce::int64) info.f_frsize;
}

bool SmallDisk::leaveFree (juce::int64 bytesLeft)
{
    if (! mounted)
        return false;

    const int fd = ::open (filling().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;

    // Written a page at a time, since the disk counts whole pages.
    const std::vector<char> page (4096, 'f');
    bool ok = true;
    while (ok && freeBytes() > bytesLeft)
    {
        // With 12288 bytes free and 10000 to leave, 2288 are written; they take up a whole new
        // page, so 8192 stay free.
        const auto wanted = std::min<juce::int64> ((juce::int64) page.size(), freeBytes() - bytesLeft);
        ok = ::write (fd, page.data(), (size_t) wanted) == (ssize_t) wanted;
    }
    ok = (::close (fd) == 0) && ok;
    return ok && freeBytes() <= bytesLeft;
}

void SmallDisk::emptyFilling()
{
    filling().deleteFile();
}

} // namespace murmel::test
