/*
 * Computes where the tool window and the frame go, using only rectangle arithmetic on the
 * coordinates it is given.
 */
#include "Docking.h"

POINT CentredOrigin(LONG right, LONG bottom, int w, int h)
{
    return POINT{right / 2 - w / 2, bottom / 2 - h / 2};
}

RECT DockToolWindow(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    const LONG h = tool.bottom - tool.top;
    LONG x = frame.left - w;
    // For example, a 200-wide tool beside a frame whose left is 150 gives x = -50, so it goes to
    // the frame's right instead.
    if (x < 0)
        x = frame.right;
    return RECT{x, frame.top, x + w, frame.top + h};
}

RECT DockToLeftEdge(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    return RECT{frame.left - w, frame.top, frame.left, frame.top + (tool.bottom - tool.top)};
}
