#include "File.h"

#include <string>

namespace {
// "<name>.<process>-<n>.tmp": a name beside the file, which the new file
// takes only if no file has it yet, n counting up until one is free.
CString NewFileName(const CString& strFileName, unsigned long process, int n)
{
    // ASCII, the same in every code page.
    const std::string suffix = "." + std::to_string(process) + "-" + std::to_string(n) + ".tmp";
    return strFileName + CString(suffix.c_str());
}
// Names tried before giving up: others are leftovers of a process that
// ended while writing under the same number.
constexpr int kNewNameTries = 100;
}  // namespace

CFile::~CFile() { Close(); }

CReplacementFile::~CReplacementFile() { Discard(); }

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

bool CFile::IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

void CFile::ThrowWriteError(long lOsError) const
{
    const bool full = lOsError == ERROR_DISK_FULL || lOsError == ERROR_HANDLE_DISK_FULL;
    throw CFileException(full ? CFileException::diskFull : CFileException::genericException, lOsError,
                         m_strFileName);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowWriteError(static_cast<long>(::GetLastError()));
    if (written != nCount)
        ThrowWriteError(ERROR_DISK_FULL);
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowWriteError(static_cast<long>(_doserrno ? _doserrno : ERROR_WRITE_FAULT));
    if (!::FlushFileBuffers(m_hFile))
        ThrowWriteError(static_cast<long>(::GetLastError()));
}

void CFile::Close()
{
    if (m_pStream)
        std::fclose(m_pStream);  // closes the handle too
    else if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_pStream = nullptr;
    m_hFile = INVALID_HANDLE_VALUE;
}

FILE* CFile::OpenStream()
{
    if (m_pStream || m_hFile == INVALID_HANDLE_VALUE)
        return m_pStream;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(m_hFile), _O_WRONLY | _O_BINARY);
    if (fd == -1)
        return nullptr;
    m_pStream = ::_fdopen(fd, "wb");
    if (!m_pStream) {
        ::_close(fd);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    return m_pStream;
}

namespace {
unsigned long ThisProcess() { return ::GetCurrentProcessId(); }

// Shared with nobody: no other program reads a picture half made.
HANDLE CreateNew(const CString& strName)
{
    return ::CreateFileW(strName, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool NameTaken() { return ::GetLastError() == ERROR_FILE_EXISTS; }

// Windows refuses to replace a read-only file; not every file system that
// Windows reaches does, and the user made it read-only to keep it.
bool MayReplace(const CString& strName)
{
    const DWORD attributes = ::GetFileAttributesW(strName);
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}
bool MoveOver(const CString& strFrom, const CString& strTo)
{
    return ::MoveFileExW(strFrom, strTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}
void Remove(const CString& strName) { ::DeleteFileW(strName); }
}  // namespace

#else

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CFile::IsOpen() const { return m_fd >= 0; }

void CFile::ThrowWriteError(long lOsError) const
{
    const bool full = lOsError == ENOSPC || lOsError == EFBIG || lOsError == EDQUOT;
    throw CFileException(full ? CFileException::diskFull : CFileException::genericException, lOsError,
                         m_strFileName);
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    // One write as asked; a short count is a failure like any other.
    ssize_t n;
    do {
        n = ::write(m_fd, lpBuf, nCount);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        ThrowWriteError(errno);
    if (static_cast<UINT>(n) != nCount)
        ThrowWriteError(ENOSPC);
}

void CFile::Flush()
{
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowWriteError(errno);
    if (::fsync(m_fd) != 0)
        ThrowWriteError(errno);
}

void CFile::Close()
{
    if (m_pStream)
        std::fclose(m_pStream);  // closes the descriptor too
    else if (m_fd >= 0)
        ::close(m_fd);
    m_pStream = nullptr;
    m_fd = -1;
}

FILE* CFile::OpenStream()
{
    if (m_pStream || m_fd < 0)
        return m_pStream;
    m_pStream = ::fdopen(m_fd, "wb");
    if (!m_pStream) {
        ::close(m_fd);
        m_fd = -1;
    }
    return m_pStream;
}

namespace {
unsigned long ThisProcess() { return static_cast<unsigned long>(::getpid()); }

int CreateNew(const CString& strName) { return ::open(strName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }
bool NameTaken() { return errno == EEXIST; }

// Only a file is replaced, never a device or a folder; and, as on Windows,
// not a file its owner may not write.
bool MayReplace(const CString& strName)
{
    struct stat st;
    return ::stat(strName, &st) != 0 || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR));
}
bool MoveOver(const CString& strFrom, const CString& strTo) { return ::rename(strFrom, strTo) == 0; }
void Remove(const CString& strName) { ::unlink(strName); }
}  // namespace

#endif

BOOL CReplacementFile::Open(LPCTSTR lpszFileName)
{
    Discard();
    for (int n = 1; n <= kNewNameTries; ++n) {
        const CString strNew = NewFileName(lpszFileName, ThisProcess(), n);
#ifdef _WIN32
        m_hFile = CreateNew(strNew);
#else
        m_fd = CreateNew(strNew);
#endif
        if (IsOpen()) {
            m_strNewName = strNew;
            m_strFileName = lpszFileName;
            return TRUE;
        }
        if (!NameTaken())
            return FALSE;
    }
    return FALSE;
}

BOOL CReplacementFile::Commit()
{
    Flush();
    Close();
    if (!MayReplace(m_strFileName) || !MoveOver(m_strNewName, m_strFileName)) {
        Discard();
        return FALSE;
    }
    m_strNewName.Empty();
    return TRUE;
}

void CReplacementFile::Discard()
{
    Close();
    if (!m_strNewName.IsEmpty())
        Remove(m_strNewName);
    m_strNewName.Empty();
}
