// What the program sees of the desktop, as plain data: the monitors and the
// top-level windows. Free of any window system, so that what is chosen from
// them can be tested anywhere.
#pragma once

#include <string>
#include <vector>

#include "framework/WinTypes.h"

struct Monitor {
    RECT bounds;  // the whole monitor
    RECT work;    // without the taskbar and docked bars
};

// A top-level window as the double-click's fit weighs it.
struct SeenWindow {
    HWND handle = nullptr;
    std::wstring className;
    DWORD style = 0, exStyle = 0;
    bool cloaked = false;  // hidden by the compositor: on another virtual desktop, say
    bool ours = false;     // one of this program's
    bool shell = false;    // the shell's desktop window
    bool hit = false;      // the one the mouse would click at the point the fit is for
    RECT bounds{};         // its visible bounds (VisibleBounds)
};

// A child window of a top-level window, as the fit weighs it.
struct SeenChild {
    int parent = -1;            // its parent's index in the list; -1 for the top-level window
    RECT bounds{};              // its window rectangle, in screen coordinates
    RECT client{};              // its client area, which its own children are clipped to
    bool visible = true;        // shown, and so are its ancestors
    bool groupBox = false;      // a frame drawn around other controls, which clicks pass to them
    bool mouseThrough = false;  // one the mouse goes through (WS_EX_TRANSPARENT)
};

// A window of that size in the bottom-right corner of the main monitor's
// work area (the monitor at the origin, else the first): beside the
// taskbar's clock, never over or under it, wherever the taskbar is docked.
// A work area the system reports empty counts as the whole monitor.
RECT InMainWorkAreaCorner(const RECT& window, const std::vector<Monitor>& monitors);

// A window's bounds as the user sees them: its extended frame bounds, which
// leave out the invisible resize borders and the shadow of Windows 10 and
// later, where the system gives them (extended is not null), else its
// window rectangle.
RECT VisibleBounds(const RECT& window, const RECT* extended);
