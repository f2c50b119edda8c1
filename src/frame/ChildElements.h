// What a double-click finds inside the top-level window under the pointer:
// its child windows around the pointer, and where the window draws parts
// of its own that have no window. Free of any window system.
#pragma once

#include <vector>

#include "framework/WinTypes.h"
#include "windowing/Desktop.h"

struct ChildrenFound {
    // The child windows around the point, the innermost first: each the
    // part of it that its ancestors show.
    std::vector<RECT> chain;
    // Where to look for panels drawn without windows: the top-level
    // window's client area where no child is at the point, or the innermost
    // child where it covers its parent's whole client area (the one surface
    // a browser or a new app draws everything on); empty where the point is
    // on a control of its own.
    RECT painted{};
};

// The child windows at pt of the top-level window whose client area is
// topClient. Hidden ones, group boxes and those the mouse goes through are
// passed over, disabled ones kept (they are seen); of overlapping ones the
// smallest is the innermost.
ChildrenFound ChildrenAt(POINT pt, const RECT& topClient, const std::vector<SeenChild>& children);
