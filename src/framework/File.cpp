#include "File.h"

#include <string>

namespace {
// "<name>.<process>-<n>.tmp": a name beside the file that no other writer,
// in this process or another, picks at the same time.
CString NewFileName(const CString& strFileName, unsigned long process, int n)
{
#ifdef UNICODE
    const std::wstring suffix = L"." + std::to_wstring(process) + L"-" + std::to_wstring(n) + L".tmp";
#else
    const std::string suffix = "." + std::to_string(process) + "-" + std::to_string(n) + ".tmp";
#endif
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

BOOL CReplacementFile::Open(LPCTSTR lpszFileName)
{
    Discard();
    for (int n = 1; n <= kNewNameTries; ++n) {
        const CString strNew = NewFileName(lpszFileName, ::GetCurrentProcessId(), n);
        // Shared with nobody: no other program reads a picture half made.
        HANDLE hFile =
            ::CreateFileW(strNew, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            m_hFile = hFile;
            m_strNewName = strNew;
            m_strFileName = lpszFileName;
            return TRUE;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return FALSE;
    }
    return FALSE;
}

BOOL CReplacementFile::Commit()
{
    Flush();
    Close();
    // Windows refuses to replace a read-only file; not every file system
    // that Windows reaches does, and the user made it read-only to keep it.
    const DWORD attributes = ::GetFileAttributesW(m_strFileName);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        Discard();
        return FALSE;
    }
    if (!::MoveFileExW(m_strNewName, m_strFileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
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
        ::DeleteFileW(m_strNewName);
    m_strNewName.Empty();
}

#else

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

BOOL CReplacementFile::Open(LPCTSTR lpszFileName)
{
    Discard();
    for (int n = 1; n <= kNewNameTries; ++n) {
        const CString strNew = NewFileName(lpszFileName, static_cast<unsigned long>(::getpid()), n);
        const int fd = ::open(strNew, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_strNewName = strNew;
            m_strFileName = lpszFileName;
            return TRUE;
        }
        if (errno != EEXIST)
            return FALSE;
    }
    return FALSE;
}

BOOL CReplacementFile::Commit()
{
    Flush();
    Close();
    // Only a file is replaced, never a device or a folder; and, as on
    // Windows, not a file its owner may not write.
    struct stat st;
    if (::stat(m_strFileName, &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) {
        Discard();
        return FALSE;
    }
    if (::rename(m_strNewName, m_strFileName) != 0) {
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
        ::unlink(m_strNewName);
    m_strNewName.Empty();
}

#endif
