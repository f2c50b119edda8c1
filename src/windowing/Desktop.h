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
    std::wstring className;
    DWORD style = 0, exStyle = 0;
    bool cloaked = false;  // hidden by the compositor: on another virtual desktop, say
    bool ours = false;     // one of this program's
    bool shell = false;    // the shell's desktop window
    RECT bounds{};         // its visible bounds (VisibleBounds)
};

// A window's bounds as the user sees them: its extended frame bounds, which
// leave out the invisible resize borders and the shadow of Windows 10 and
// later, where the system gives them (extended is not null), else its
// window rectangle.
RECT VisibleBounds(const RECT& window, const RECT* extended);
