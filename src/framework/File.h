// CFile: a file opened for writing. Only what the writers need: create or
// truncate, write only, no sharing. A failed or short write throws
// CFileException; the destructor closes the file, also while one passes.
#pragma once

#include "Exceptions.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeWrite = 0x0001,
        modeCreate = 0x1000,
    };

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE when the file cannot be opened; nothing is thrown.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags);
    void Write(const void* lpBuf, UINT nCount);
    void Close();

private:
#ifdef _WIN32
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
    CString m_strFileName;
};
