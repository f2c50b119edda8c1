// Files that the writers write: CFile, an open file, and CReplacementFile, a
// new file that takes another's place only once it is whole. A failed or
// short write throws CFileException naming the file the caller asked for;
// the destructors close what they opened, also while an exception passes.
#pragma once

#include <cstdio>

#include "Exceptions.h"

// The system's handle of an open file.
#ifdef _WIN32
using FileHandle = HANDLE;
inline const FileHandle kNoFile = INVALID_HANDLE_VALUE;
#else
using FileHandle = int;
constexpr FileHandle kNoFile = -1;
#endif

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
    // is no longer used. Null, with the file closed, when the runtime
    // cannot take it.
    FILE* OpenStream();

    // The name that failures report.
    const CString& GetFilePath() const { return m_strFileName; }

protected:
    // Takes hFile, open for writing, whose failures are to name
    // lpszFileName.
    void Attach(FileHandle hFile, LPCTSTR lpszFileName);
    // The open file's handle, whichever owns it: this object, or its stream.
    FileHandle Handle() const;

private:
    [[noreturn]] void ThrowWriteError(long lOsError) const;

    // The file has one owner: the handle until the file goes to a stream,
    // the stream from then on.
    FileHandle m_hFile = kNoFile;
    FILE* m_pStream = nullptr;
    CString m_strFileName;
};

// A new file beside the one it is to replace, in the same folder and so on
// the same volume, written in full and flushed to the disk before it takes
// the old file's place in one step (Commit). Until then the old file keeps
// every byte; a new file that is never committed is removed.
//
// The new file is named after the old one, in no more letters, so that it
// fits wherever the old one fits: "ScreenShot.BMP" is written as
// "ScreenShot.~00" (or ~01 and on, while another program writes that one),
// hidden and temporary while it is written, and held until it has the old
// file's place. A new file of that naming, still so marked, that a program
// left when it ended part-way is removed by the next Open; one that another
// program still holds stays, and so does a file the user gave such a name.
// A name that cannot be had (taken, or held by a file being deleted) is
// passed for the next.
class CReplacementFile : public CFile {
public:
    ~CReplacementFile() override;

    // Creates the new, empty file for lpszFileName. FALSE when its folder
    // takes no new file (it is missing, or not writable); nothing is thrown.
    BOOL Open(LPCTSTR lpszFileName);
    // Flushes the new file (a failure throws CFileException, as a failed
    // write does), moves it over the old one, clears its own marks (where
    // the system lets it; what it took from its folder stays) and closes
    // it. FALSE, with the new file removed and the old one as it was, when
    // it cannot take that place: the old file is read-only, a folder, or
    // held open by another program that does not share it for deletion
    // (where the file system has no POSIX rename, one that does too).
    BOOL Commit();

private:
    void Discard();
    CString m_strNewName;  // the new file, until it is committed or removed
};
