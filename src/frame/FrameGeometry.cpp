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

int ScaledForDpi(int pixels, int dpi)
{
    return (pixels * dpi + 48) / 96;
}

FrameDrawing FrameDrawingFor(int w, int h, int dpi)
{
    const auto s = [dpi](int pixels) { return ScaledForDpi(pixels, dpi); };
    const int cx = w / 2, cy = h / 2, r = s(25);
    FrameDrawing d;
    d.circle = RECT{cx - r, cy - r, cx + r, cy + r};
    d.centreLine = Stroke{cx - r, cy, cx + r, cy};
    // Arms running right or down end at 50; arms running left or up end 60
    // from the far edge.
    const int in = s(10), reach = s(50), reachFar = s(60);
    d.corners = {{
        {in, in, reach, in},
        {in, in, in, reach},
        {w - in, in, w - reachFar, in},
        {w - in, in, w - in, reach},
        {in, h - in, in, h - reachFar},
        {in, h - in, reach, h - in},
        {w - in, h - in, w - reachFar, h - in},
        {w - in, h - in, w - in, h - reachFar},
    }};
    d.penWidth = s(2);
    return d;
}

ArtChoice ArtworkFor(int cx, int cy, int dpi)
{
    const ArtDrawing drawing = dpi <= 96 ? ArtDrawing::At100 : dpi <= 144 ? ArtDrawing::At150 : ArtDrawing::At200;
    return ArtChoice{drawing, ScaledForDpi(cx, dpi), ScaledForDpi(cy, dpi)};
}
