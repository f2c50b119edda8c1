// The file calls on Windows: UTF-16 paths, handles shared with nobody.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstring>

#include "FileCalls.h"

namespace file_calls {

const TCHAR kPathSeparators[] = L"\\/";

namespace {
constexpr DWORD kWritingMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;
// How long an old file held by another program delays a capture before it
// is reported: 20 tries 10 ms apart.
constexpr int kHeldAttempts = 20, kHeldPauseMs = 10;
}  // namespace

namespace {
// Whether the folder lists a file of that name: also one being deleted,
// which no call that opens it can see.
bool IsListed(const tstring& name)
{
    WIN32_FIND_DATAW found;
    const HANDLE hFind = ::FindFirstFileExW(name.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(hFind);
    return true;
}
}  // namespace

FileHandle CreateNew(const tstring& name, bool& tryNext)
{
    // Shared with nobody: no other program reads a picture half made, and
    // no one removes it while it is written. DELETE, so that it takes the
    // old file's place while still held.
    const HANDLE hFile = ::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, kWritingMarks,
                                       nullptr);
    // A name that a deleted file still holds (open elsewhere, shared for
    // deletion: an indexer, a virus scanner, a sync client) is refused as
    // access denied until that file is closed; so is every name in a folder
    // that takes no new file (its permissions, or the system's protection
    // of the Desktop, which tells the user of each refusal). Only the first
    // is passed for the next name: the second refuses them all.
    const DWORD error = hFile == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    const bool heldByADeletedFile = error == ERROR_ACCESS_DENIED && IsListed(name);
    tryNext = error == ERROR_FILE_EXISTS || error == ERROR_SHARING_VIOLATION || heldByADeletedFile;
    return hFile;
}

void ClearWritingMarks(FileHandle hFile)
{
    // Only the writer's own marks go: what the file took from its folder
    // (not indexed, say) and the archive bit that backups look at stay.
    FILE_BASIC_INFO info{};
    if (!::GetFileInformationByHandleEx(hFile, FileBasicInfo, &info, sizeof info))
        return;
    const DWORD attributes = info.FileAttributes & ~kWritingMarks;
    info = FILE_BASIC_INFO{};  // times of 0 stay as they are
    info.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;  // 0 would change nothing
    ::SetFileInformationByHandle(hFile, FileBasicInfo, &info, sizeof info);
}

bool Write(FileHandle hFile, const void* data, UINT count, long& error)
{
    DWORD written = 0;
    if (!::WriteFile(hFile, data, count, &written, nullptr))
        error = static_cast<long>(::GetLastError());
    else if (written != count)
        error = ERROR_DISK_FULL;
    else
        return true;
    return false;
}

bool Sync(FileHandle hFile, long& error)
{
    if (::FlushFileBuffers(hFile))
        return true;
    error = static_cast<long>(::GetLastError());
    return false;
}

void Close(FileHandle hFile) { ::CloseHandle(hFile); }

bool IsDiskFull(long error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

FILE* ToStream(FileHandle hFile)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(hFile), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        ::CloseHandle(hFile);
        return nullptr;
    }
    FILE* stream = ::_fdopen(fd, "wb");
    if (!stream)
        ::_close(fd);  // closes the handle too
    return stream;
}

FileHandle StreamHandle(FILE* stream) { return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))); }

long StreamError() { return static_cast<long>(_doserrno ? _doserrno : ERROR_WRITE_FAULT); }

bool MayReplace(const tstring& name)
{
    // Windows refuses to replace a read-only file; not every file system
    // that Windows reaches does, and the user made it read-only to keep it.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}

namespace {
// The rename that replaces a file still open elsewhere with delete sharing
// (Explorer's thumbnailer, the indexer, a virus scanner, a sync client
// uploading the last capture): POSIX semantics, which NTFS has from
// Windows 10 version 1709. Its class and flags are named here, as the
// headers name them only for programs that need that version.
const auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;

bool Unsupported(DWORD error)
{
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
           error == ERROR_CALL_NOT_IMPLEMENTED;
}
}  // namespace

bool MoveOverHeld(FileHandle hFile, const tstring&, const tstring& to)
{
    // FILE_RENAME_INFO ends with the name, of any length. Its first field
    // is a BOOLEAN for the classic rename, and the same place holds the
    // flags of the POSIX one.
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(WCHAR));
    std::copy(to.begin(), to.end(), info->FileName);
    const auto rename = [&](FILE_INFO_BY_HANDLE_CLASS how, DWORD flags) {
        std::memcpy(buffer.data(), &flags, sizeof flags);
        return ::SetFileInformationByHandle(hFile, how, info, static_cast<DWORD>(buffer.size())) != FALSE;
    };
    // Where the file system has no POSIX rename (FAT, exFAT, a network
    // share, Windows before 1709), the classic one.
    bool posix = true;
    // Another writer that has just put its file there holds it a moment
    // longer, to clear its marks and close it: it is given that moment.
    // What stays held without delete sharing (a viewer that keeps it open)
    // is refused after it.
    for (int attempt = 0; attempt < kHeldAttempts; ++attempt) {
        if (attempt)
            ::Sleep(kHeldPauseMs);
        if (posix && rename(kFileRenameInfoEx, kReplaceIfExists | kPosixSemantics))
            return true;
        if (posix && Unsupported(::GetLastError()))
            posix = false;
        if (!posix && rename(FileRenameInfo, TRUE))
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            return false;
    }
    return false;
}

void Remove(const tstring& name) { ::DeleteFileW(name.c_str()); }

std::vector<tstring> NamesIn(const tstring& folder, const tstring& prefix)
{
    std::vector<tstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE hFind = ::FindFirstFileExW((folder + prefix + L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    while (::FindNextFileW(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// A file that another program writes is open and shared with nobody,
// which the system's removal respects. A writer's is hidden; not every file
// system keeps the temporary mark (Wine's drops it), so hidden is the sign,
// and a file of that naming that the user can see is left alone.
void RemoveIfLeftover(const tstring& name)
{
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) &&
        !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        ::DeleteFileW(name.c_str());
}

}  // namespace file_calls
