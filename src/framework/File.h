// Files that the writers write: CFile, an open file, and CReplacementFile, a
// new file that takes another's place only once it is whole. A failed or
// short write throws CFileException naming the file the caller asked for;
// the destructors close what they opened, also while an exception passes.
#pragma once

#include <cstdio>

#include "Exceptions.h"

class CFile {
public:
    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    void Write(const void* lpBuf, UINT nCount);
    // Hands what was written, the C stream's buffer included, to the disk
    // and waits until it is there; a failure throws CFileException.
    void Flush();
    void Close();

    // The file as a C stream, for writers that write through the C runtime
    // (the JPEG library): the stream owns the file from then on, and Write
    // is no longer used. Null when the runtime cannot take the file.
    FILE* OpenStream();

protected:
    bool IsOpen() const;
    [[noreturn]] void ThrowWriteError(long lOsError) const;

#ifdef _WIN32
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
#endif
    FILE* m_pStream = nullptr;
    CString m_strFileName;  // the name that failures report
};

// A new file beside the one it is to replace, in the same folder and so on
// the same volume, written in full and flushed to the disk before it takes
// the old file's place in one step (Commit). Until then the old file keeps
// every byte; a new file that is never committed is removed.
class CReplacementFile : public CFile {
public:
    ~CReplacementFile() override;

    // Creates the new, empty file for lpszFileName. FALSE when its folder
    // takes no new file (it is missing, or not writable); nothing is thrown.
    BOOL Open(LPCTSTR lpszFileName);
    // Flushes the new file (a failure throws CFileException, as a failed
    // write does), closes it and moves it over lpszFileName. FALSE, with the
    // new file removed and lpszFileName as it was, when it cannot take that
    // place: the old file is held open by another program, read-only, or a
    // folder.
    BOOL Commit();

private:
    void Discard();
    CString m_strNewName;  // the new file, until it is committed or removed
};
