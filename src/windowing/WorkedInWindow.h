// The window the user worked in before one of the program's took the
// activation, so that it can be given back: the timed capture hands the
// desktop back to the user, whose keys, menus and tooltips then behave as
// without the program.
#pragma once

#include <windows.h>

class CWorkedInWindow {
public:
    // One of the program's windows is about to be activated by a click
    // (WM_MOUSEACTIVATE): the foreground is still the user's.
    void BeforeMouseActivation();
    // One of the program's windows was activated, and hOther lost the
    // activation (WM_ACTIVATE's lParam, where the system gives it).
    void Activated(HWND hOther);
    // Activates that window again. False where none is left (closed,
    // hidden or disabled since): then no window is activated instead.
    bool GiveBack() const;

private:
    void Note(HWND hWnd);
    HWND m_hWnd = nullptr;
    HWND m_hRootOwner = nullptr;  // the program it belongs to, by its first window
};
