// Where a capture goes, and the hand-off to the image editor. Paths are
// UTF-16 from the shell to the disk and the editor, so that a Desktop folder
// named outside the system's code page is used as it is.
#pragma once

#include <shlobj.h>

#include "framework/String.h"

// The Desktop folder's path + "\ScreenShot.BMP". False when the shell cannot
// give the folder (it may have been deleted); strPath then names where the
// file was meant to go, if the shell knows, else it is empty.
bool GetCaptureFilePath(HWND hOwner, CString& strPath);

// The display name of pidl in pFolder as a path, whole whatever its length;
// 0 when it cannot be had.
int StrRetToPath(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, CString& strPath);

// Starts the system's image editor on the file and waits until it ends, or
// until the main window is closed. The program's windows repaint and answer
// the system meanwhile, but take no input: the main window is disabled, and
// input that reaches them anyway is dropped, never replayed afterwards.
void LaunchEditorAndWait(const CString& strPath);
