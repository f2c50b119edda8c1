// Leaving the program's windows out of screen captures while it grabs.
#pragma once

#include <windows.h>

// Whether the system leaves a window out of captures when asked (Windows 10
// version 2004 and later). Earlier systems take the same request as one to
// show the window black, which is worse than nothing. Told by the kernel's
// own version numbers, which no compatibility mode lowers.
bool SystemCanExcludeFromCapture();

// Leaves the window out of every screen capture, this program's own
// included, or shows it in them again, where the system can leave a window
// out; elsewhere nothing changes. Asked for only while the program grabs
// the screen: a screen share or a recording must see the frame while the
// user places it.
void SetExcludedFromCapture(HWND hWnd, bool excluded);
