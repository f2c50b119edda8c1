/*
 * Picks rectangles from plain monitor and window data without calling the window system, so the
 * choices can be tested off Windows.
 */
#include "Desktop.h"

RECT InMainWorkAreaCorner(const RECT& window, const std::vector<Monitor>& monitors)
{
    const LONG w = window.right - window.left, h = window.bottom - window.top;
    // With no monitor at the origin, the first listed stands. With no monitors at all, the window
    // stays where it is.
    const Monitor* main = monitors.empty() ? nullptr : &monitors.front();
    for (const Monitor& m : monitors)
        if (m.bounds.left <= 0 && 0 < m.bounds.right && m.bounds.top <= 0 && 0 < m.bounds.bottom)
            main = &m;
    if (!main)
        return window;
    const RECT& work = main->work.right > main->work.left && main->work.bottom > main->work.top ? main->work
                                                                                               : main->bounds;
    // Keeps the size and aligns the right and bottom edges. For example, a 300x200 window in a
    // work area ending at 1920,1040 gets 1620,840 to 1920,1040.
    return RECT{work.right - w, work.bottom - h, work.right, work.bottom};
}

RECT VisibleBounds(const RECT& window, const RECT* extended)
{
    // An empty or inverted extended rectangle counts as absent.
    return extended && extended->right > extended->left && extended->bottom > extended->top ? *extended : window;
}
