// The file calls on Windows: UTF-16 paths, handles shared with nobody.
#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "FileCalls.h"

namespace file_calls {

const TCHAR kPathSeparators[] = L"\\/";

namespace {
constexpr DWORD kWritingMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;
// How long an old file held by another program delays a capture before it
// is reported: 20 tries 10 ms apart.
constexpr int kHeldAttempts = 20, kHeldPauseMs = 10;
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
    // access denied until that file is closed.
    const DWORD error = hFile == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    tryNext = error == ERROR_FILE_EXISTS || error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    return hFile;
}

void ClearWritingMarks(FileHandle hFile)
{
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    info.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;  // as on any new file, for backups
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

bool MoveOverHeld(FileHandle hFile, const tstring& from, const tstring& to, bool& unsupported)
{
    (void)from;
    // FILE_RENAME_INFO ends with the name, of any length.
    std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + to.size() * sizeof(WCHAR));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(to.size() * sizeof(WCHAR));
    std::copy(to.begin(), to.end(), info->FileName);
    // Another writer that has just put its file there holds it a moment
    // longer, to clear its marks and close it: it is given that moment.
    // What stays held (a viewer that keeps it open) is refused after it.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kHeldAttempts; ++attempt) {
        if (attempt)
            ::Sleep(kHeldPauseMs);
        if (::SetFileInformationByHandle(hFile, FileRenameInfo, info, static_cast<DWORD>(buffer.size())))
            return true;
        error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            break;
    }
    unsupported = error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ||
                  error == ERROR_INVALID_FUNCTION || error == ERROR_CALL_NOT_IMPLEMENTED;
    return false;
}

bool MoveOver(const tstring& from, const tstring& to)
{
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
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
