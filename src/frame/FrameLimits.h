// Where the frame may be, as the system lets the mouse put it: its size
// between the minimum and the largest, and some of its inside on a monitor,
// which the pointer that drags it by its inside never leaves.
#pragma once

#include <vector>

#include "framework/WinTypes.h"
#include "windowing/Desktop.h"

// The smallest frame, in pixels at any scale.
constexpr int kFrameMinimum = 150;

struct FrameLimits {
    std::vector<Monitor> monitors;
    RECT border;  // the frame's border: the inside's distance from each edge
    SIZE minimum;
    SIZE maximum;
};

// The largest frame: the size the system reports for dragging, or where it
// reports none, the monitors' span with the frame's border around it; never
// below the minimum.
SIZE LargestFrame(SIZE reported, const std::vector<Monitor>& monitors, const RECT& border, SIZE minimum);
