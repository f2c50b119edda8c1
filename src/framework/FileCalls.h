// The few file calls in which the systems differ, behind one interface for
// File.cpp: Windows' in FileWin32.cpp, POSIX's in FilePosix.cpp.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "File.h"

namespace file_calls {

using tstring = std::basic_string<TCHAR>;

// The characters that end a folder's name in a path.
extern const TCHAR kPathSeparators[];

// A new, empty file of that name, open for writing and shared with nobody,
// held (locked, where the system locks files) and marked as a file being
// written (hidden and temporary on Windows, no read permission on POSIX)
// from the moment it has the name. kNoFile, with tryNext set, when that
// name is taken, or still held by a file being deleted; kNoFile alone when
// the folder takes no new file.
FileHandle CreateNew(const tstring& name, bool& tryNext);
// Clears the marks that CreateNew gave the file, leaving the attributes a
// new file has; a failure leaves them.
void ClearWritingMarks(FileHandle hFile);
// Writes all of the bytes, or gives the system's error code (a short write
// is a full disk).
bool Write(FileHandle hFile, const void* data, UINT count, long& error);
// Hands what was written to the disk and waits until it is there.
bool Sync(FileHandle hFile, long& error);
void Close(FileHandle hFile);
bool IsDiskFull(long error);

// A C stream that owns the file from then on; null, with the file closed,
// when the runtime cannot take it.
FILE* ToStream(FileHandle hFile);
// The file of a stream that still owns it.
FileHandle StreamHandle(FILE* stream);
// The system's error code of the stream's last failure.
long StreamError();

// Whether what has that name, if anything, may be replaced: a file whose
// owner may write it, not a folder.
bool MayReplace(const tstring& name);
// Moves the open file (named `from`), held all the while, over the file
// named `to` in one step: where the file system can, also over one that
// others hold open with delete sharing.
bool MoveOverHeld(FileHandle hFile, const tstring& from, const tstring& to);

void Remove(const tstring& name);
// The files in a folder (a path ending with a separator, or empty for the
// current folder) whose names begin with prefix.
std::vector<tstring> NamesIn(const tstring& folder, const tstring& prefix);
// Removes the file if it carries CreateNew's marks and no program holds it:
// what a writer left when it ended part-way.
void RemoveIfLeftover(const tstring& name);

}  // namespace file_calls
