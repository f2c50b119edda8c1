// The file calls on POSIX systems (the native build of the tests, fuzzers
// and benchmarks): byte paths, and a lock for a file being written.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileCalls.h"

namespace file_calls {

const TCHAR kPathSeparators[] = "/";

FileHandle CreateNew(const tstring& name, bool& taken)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    taken = fd < 0 && errno == EEXIST;
    // Locked for as long as it is written, so that no one removes it as a
    // leftover meanwhile.
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool MakeOrdinary(FileHandle) { return true; }

bool Write(FileHandle hFile, const void* data, UINT count, long& error)
{
    // One write as asked; a short count is a failure like any other.
    ssize_t n;
    do
        n = ::write(hFile, data, count);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(count))
        return true;
    error = n < 0 ? errno : ENOSPC;
    return false;
}

bool Sync(FileHandle hFile, long& error)
{
    if (::fsync(hFile) == 0)
        return true;
    error = errno;
    return false;
}

void Close(FileHandle hFile) { ::close(hFile); }

bool IsDiskFull(long error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

FILE* ToStream(FileHandle hFile)
{
    FILE* stream = ::fdopen(hFile, "wb");
    if (!stream)
        ::close(hFile);
    return stream;
}

FileHandle StreamHandle(FILE* stream) { return ::fileno(stream); }

long StreamError() { return errno; }

bool MayReplace(const tstring& name)
{
    // Only a file is replaced, never a device or a folder; and, as on
    // Windows, not a file its owner may not write.
    struct stat st;
    return ::stat(name.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR));
}

bool MoveOver(const tstring& from, const tstring& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void Remove(const tstring& name) { ::unlink(name.c_str()); }

std::vector<tstring> NamesIn(const tstring& folder, const tstring& prefix)
{
    std::vector<tstring> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
        if (tstring name = entry->d_name; name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(std::move(name));
    ::closedir(dir);
    return names;
}

void RemoveUnlessHeld(const tstring& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.c_str());
    ::close(fd);
}

}  // namespace file_calls
