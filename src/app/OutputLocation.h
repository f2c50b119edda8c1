// Where a capture goes, and the hand-off to the image editor. Paths are
// UTF-16 from the shell to the disk and the editor, so that a Desktop folder
// named outside the system's code page is used as it is.
#pragma once

#include <shlobj.h>

#include "framework/String.h"

// The Desktop folder's path + "\ScreenShot.BMP"; false when the shell cannot
// say (nothing is then shown).
bool GetCaptureFilePath(HWND hOwner, CString& strPath);

// The display name of pidl in pFolder as a path, whole whatever its length;
// 0 when it cannot be had.
int StrRetToPath(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, CString& strPath);

// Starts the system's image editor on the file and waits until it ends;
// input given to the program's windows meanwhile is dropped.
void LaunchEditorAndWait(const CString& strPath);
