// The picture on the clipboard.
#pragma once

#include <windows.h>

// Puts a copy of the packed DIB on the clipboard as CF_DIB, owned by
// hOwner, in place of what was there, its pixels opaque to every reader
// (a 32-bit picture's fourth byte 255). The data is there when this
// returns, not rendered later. False, with the clipboard as it was, when
// the memory for the copy cannot be had or the clipboard cannot be opened
// (another program holds it); once it is emptied, only the system's
// refusal of the picture itself could leave it empty.
bool PutDibOnClipboard(HWND hOwner, HANDLE hDIB);

// As PutDibOnClipboard, with no copy: the movable block that holds the
// packed DIB (unlocked) is made opaque and given to the clipboard, which
// owns it once this returns true. On false it is still the caller's.
bool GiveDibToClipboard(HWND hOwner, HGLOBAL hDIB);
