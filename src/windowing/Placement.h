// Where the program's windows stand: topmost and layered, the tool window's
// corner, and moves that survive a change of scale on the way.
#pragma once

#include "framework/Wnd.h"

// Topmost without moving, WS_EX_LAYERED added, and the opacity set through
// SetLayeredWindowAttributes looked up at run time. False where that
// function is missing: the window is then layered without an opacity, and
// the caller says so.
bool MakeTopmostLayered(CWnd* pWnd, BYTE alpha);

// The opacity of a layered window, through SetLayeredWindowAttributes looked
// up at run time; false, with nothing changed, where it is missing.
bool SetLayeredOpacity(HWND hWnd, BYTE alpha);

// Puts the window's bottom-right corner on the main monitor's work area's
// (InMainWorkAreaCorner).
void PlaceBottomRight(CWnd* pWnd);

// Moves the window, keeping its size, to the rectangle that place gives for
// its current one. Arriving on a monitor of another scale, a window is
// rescaled by the system on the way: it is then placed once more, at its
// new size.
template <typename Place>
void MoveSettled(CWnd* pWnd, Place place)
{
    RECT r;
    pWnd->GetWindowRect(&r);
    for (int pass = 0; pass < 2; ++pass) {
        const LONG w = r.right - r.left, h = r.bottom - r.top;
        const RECT to = place(r);
        pWnd->MoveWindow(to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
        pWnd->GetWindowRect(&r);
        if (r.right - r.left == w && r.bottom - r.top == h)
            break;
    }
}

// Where the layered-window function is looked up; tests point it elsewhere.
extern LPCWSTR g_pszLayeredModule;
extern const char* g_pszLayeredFunction;
