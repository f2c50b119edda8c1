#include "File.h"

#ifdef _WIN32

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    Close();
    const DWORD disposition = (nOpenFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    m_hFile = ::CreateFileW(lpszFileName, GENERIC_WRITE, 0 /* no sharing */, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) {
        const DWORD err = ::GetLastError();
        const bool full = err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL;
        throw CFileException(full ? CFileException::diskFull : CFileException::genericException,
                             static_cast<long>(err), m_strFileName);
    }
    if (written != nCount)
        throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

#else

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    Close();
    const int flags = O_WRONLY | O_CLOEXEC | ((nOpenFlags & modeCreate) ? O_CREAT | O_TRUNC : 0);
    m_fd = ::open(lpszFileName, flags, 0666);
    if (m_fd < 0)
        return FALSE;
    m_strFileName = lpszFileName;
    return TRUE;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    // One write as asked; a short count is a failure like any other, with the
    // bytes that did get written left in the file.
    ssize_t n;
    do {
        n = ::write(m_fd, lpBuf, nCount);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int err = errno;
        const bool full = err == ENOSPC || err == EFBIG || err == EDQUOT;
        throw CFileException(full ? CFileException::diskFull : CFileException::genericException,
                             err, m_strFileName);
    }
    if (static_cast<UINT>(n) != nCount)
        throw CFileException(CFileException::diskFull, ENOSPC, m_strFileName);
}

void CFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

#endif
