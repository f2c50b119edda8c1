// The file calls on POSIX systems (the native build of the tests, fuzzers
// and benchmarks): byte paths, and a lock for a file being written. Linux's:
// a file is made without a name first (O_TMPFILE).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "FileCalls.h"

namespace file_calls {

const TCHAR kPathSeparators[] = "/";

namespace {
// The mark of a file being written: writable by its owner, readable by no
// one, as no finished file of ours is.
constexpr mode_t kWritingMode = S_IWUSR;

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
}  // namespace

FileHandle CreateNew(const tstring& name, bool& tryNext)
{
    tryNext = false;
    // Made without a name, marked and locked, and only then named, so that
    // no sweep ever sees it unheld.
    const size_t slash = name.find_last_of('/');
    const tstring folder = slash == tstring::npos ? "." : name.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kWritingMode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system that makes no file without a name: named at once,
        // locked a moment later.
        const int named = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kWritingMode);
        tryNext = named < 0 && errno == EEXIST;
        if (named >= 0 && (::fchmod(named, kWritingMode) != 0 || ::flock(named, LOCK_EX | LOCK_NB) != 0)) {
            ::close(named);
            ::unlink(name.c_str());
            return kNoFile;
        }
        return named;
    }
    if (fd < 0)
        return kNoFile;
    if (::fchmod(fd, kWritingMode) != 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return kNoFile;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        tryNext = errno == EEXIST;
        ::close(fd);
        return kNoFile;
    }
    return fd;
}

void ClearWritingMarks(FileHandle hFile) { ::fchmod(hFile, NewFileMode()); }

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

// The lock goes with the open file, whatever its name: held throughout. A
// rename replaces a file that others hold open, as on Windows with POSIX
// semantics.
bool MoveOverHeld(FileHandle, const tstring& from, const tstring& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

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

void RemoveIfLeftover(const tstring& name)
{
    struct stat named;
    if (::lstat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || (named.st_mode & 07777) != kWritingMode)
        return;
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Unlocked, and still the file of that name: a writer that took the name
    // since holds its own file from the start.
    struct stat opened, now;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &now) == 0 &&
        opened.st_ino == now.st_ino && opened.st_dev == now.st_dev)
        ::unlink(name.c_str());
    ::close(fd);
}

}  // namespace file_calls
