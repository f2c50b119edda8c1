// Where a capture goes, and the hand-off to the image editor.
#pragma once

#include <shlobj.h>

#include "framework/String.h"

// The Desktop folder's path + "\ScreenShot.BMP"; false when the shell cannot
// say (nothing is then shown).
bool GetCaptureFilePath(HWND hOwner, CString& strPath);

// The display name of pidl in pFolder as a narrow path of at most MAX_PATH
// bytes; 0 when it cannot be had or does not fit.
int StrRetToPath(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, LPSTR pszPath);

// Starts the system's image editor on the file and waits until it ends.
void LaunchEditorAndWait(const CString& strPath);
