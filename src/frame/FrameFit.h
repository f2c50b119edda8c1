// The frame fitted to what a double-click points at. Free of any window
// system.
#pragma once

#include <vector>

#include "FrameLimits.h"

// The frame fitted to the window a double-click at pt points at, the
// topmost of windows that the user sees there (not this program's, not
// hidden, minimised, cloaked or one the mouse goes through): its visible
// bounds on its monitor; the monitor under the pointer for the desktop's
// own windows; the work area of its monitor for a maximised window. A
// window smaller than the minimum gives a frame grown towards the inside
// of its monitor. Never a pixel that no monitor shows, and within the
// limits. False when no window is there.
bool FrameFittedAt(POINT pt, const std::vector<SeenWindow>& windows, const FrameLimits& limits, RECT& frame);

// The shell's desktop, or a window of its classes, which the fit takes for
// the bare desktop.
bool IsDesktopWindow(const SeenWindow& w);

// Which of the top-level windows (topmost first) a double-click at pt
// points at, by FrameFittedAt's rules; -1 for none.
int WindowAt(POINT pt, const std::vector<SeenWindow>& windows);

// The frame the fit makes of an element's rectangle near pt: on the
// monitor that shows most of it (where none does, the one nearest the
// pointer), cut to it where the element hangs past the monitors, within
// the limits, and grown towards the inside of that monitor to the minimum.
RECT FrameFor(POINT pt, const RECT& element, const FrameLimits& limits);

// The frames that a double-click at pt and the wheel after it step through,
// innermost first: the elements found inside the top-level window top
// (painted panels, then child windows, innermost first), the window as the
// fit takes it, its monitor's work area and its monitor, each as FrameFor
// makes a frame of it. Each element holds the one before and each frame the
// frame before, so that stepping out only ever grows the frame; an element
// that does neither, or gives the same frame, is passed over. The
// desktop's own windows give their monitor alone.
std::vector<RECT> FitChain(POINT pt, const SeenWindow& top, const std::vector<RECT>& inner, const FrameLimits& limits);
