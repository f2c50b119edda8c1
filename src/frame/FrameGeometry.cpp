#include "FrameGeometry.h"

POINT CentredOrigin(LONG right, LONG bottom, int w, int h)
{
    return POINT{right / 2 - w / 2, bottom / 2 - h / 2};
}

RECT DockToolWindow(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    const LONG h = tool.bottom - tool.top;
    LONG x = frame.left - w;
    if (x < 0)
        x = frame.right;
    return RECT{x, frame.top, x + w, frame.top + h};
}

RECT DockToLeftEdge(const RECT& tool, const RECT& frame)
{
    const LONG w = tool.right - tool.left;
    return RECT{frame.left - w, frame.top, frame.left, frame.top + (tool.bottom - tool.top)};
}

FrameDrawing FrameDrawingFor(int w, int h)
{
    const int cx = w / 2, cy = h / 2;
    FrameDrawing d;
    d.circle = RECT{cx - 25, cy - 25, cx + 25, cy + 25};
    d.centreLine = Stroke{cx - 25, cy, cx + 25, cy};
    // Arms running right or down end at 50; arms running left or up end 60
    // from the far edge.
    d.corners = {{
        {10, 10, 50, 10},
        {10, 10, 10, 50},
        {w - 10, 10, w - 60, 10},
        {w - 10, 10, w - 10, 50},
        {10, h - 10, 10, h - 60},
        {10, h - 10, 50, h - 10},
        {w - 10, h - 10, w - 60, h - 10},
        {w - 10, h - 10, w - 10, h - 60},
    }};
    return d;
}
