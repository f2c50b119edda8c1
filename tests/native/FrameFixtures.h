// Desktops and helpers shared by the frame's native tests.
#pragma once

#include <string>

#include "frame/FrameLimits.h"

namespace frame_fixtures {

// A 1280 x 800 screen, a frame with a 4-pixel border, the system's largest
// tracking size a little beyond the screen.
inline const FrameLimits kLimits{{{{0, 0, 1280, 800}, {0, 0, 1280, 760}}}, {4, 4, 4, 4}, {150, 150}, {1292, 812}};

// Two monitors of different sizes: A, the main one, 1280 x 800 with a
// 48-pixel taskbar along its bottom, and B, 1024 x 600, to its right, so
// that a gap lies below B.
inline const Monitor kA{{0, 0, 1280, 800}, {0, 0, 1280, 752}}, kB{{1280, 0, 2304, 600}, {1280, 0, 2304, 600}};
inline const FrameLimits kTwo{{kA, kB}, {4, 4, 4, 4}, {150, 150}, {2316, 812}};

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Show(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

}  // namespace frame_fixtures
