// The file calls on Windows: UTF-16 paths, handles shared with nobody.
#include <fcntl.h>
#include <io.h>

#include "FileCalls.h"

namespace file_calls {

const TCHAR kPathSeparators[] = L"\\/";

FileHandle CreateNew(const tstring& name, bool& taken)
{
    // Shared with nobody: no other program reads a picture half made, and
    // no one removes it while it is written.
    const HANDLE hFile = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    taken = hFile == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS;
    return hFile;
}

bool MakeOrdinary(FileHandle hFile)
{
    FILE_BASIC_INFO info{};  // times of 0 stay as they are
    info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(hFile, FileBasicInfo, &info, sizeof info) != FALSE;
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

// A file that another program writes is open and shared with nobody, which
// the system's removal respects.
void RemoveUnlessHeld(const tstring& name) { ::DeleteFileW(name.c_str()); }

}  // namespace file_calls
