// Set-up shared by the tool window and the frame: topmost and layered at a
// given opacity, and the tool window's bottom-right placement.
#pragma once

#include "framework/Wnd.h"

// Topmost without moving, WS_EX_LAYERED added, and the opacity set through
// SetLayeredWindowAttributes looked up at run time; when that function is
// missing a message box says so and the set-up goes on.
void MakeTopmostLayered(CWnd* pWnd, BYTE alpha);

// Puts the window's bottom-right corner on the desktop window's.
void PlaceBottomRight(CWnd* pWnd);

// A composited desktop still shows a window for a frame or two after it is
// destroyed, and the screen grab reads what it shows. The frame therefore
// leaves without the closing animation, and the capture waits for one
// composition pass before it grabs. Both look the compositor up at run time
// and do nothing where there is none.
void DisableTransitions(CWnd* pWnd);
void WaitForCompositor();

// A system library, loaded from the system folder only: a library of the
// same name planted beside the program, or in the current folder, is never
// loaded. Null when it cannot be loaded. pszName carries its extension.
HMODULE LoadSystemLibrary(const char* pszName);

// Where the layered-window function is looked up; tests point it elsewhere.
extern const char* g_pszLayeredModule;
extern const char* g_pszLayeredFunction;
