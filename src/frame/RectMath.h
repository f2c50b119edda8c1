// Rectangle arithmetic shared by the frame's pure pieces. In 64 bits, and
// areas in 128, so that no rectangle a window can report overflows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/WinTypes.h"

namespace rect_math {

using Int64 = long long;
using Area = __int128;

inline LONG ClampedToLong(Int64 v) { return static_cast<LONG>(std::clamp<Int64>(v, INT32_MIN, INT32_MAX)); }

inline Int64 Extent(LONG from, LONG to) { return std::max<Int64>(0, Int64{to} - from); }

// A size between the minimum and the maximum; the minimum wins over a
// smaller maximum.
inline Int64 SizeWithin(Int64 size, LONG minimum, LONG maximum)
{
    return std::max<Int64>(minimum, std::min<Int64>(size, maximum));
}

struct Span {
    Int64 start, end;  // end exclusive
};

inline bool Overlap(Span a, Span b) { return a.start < b.end && b.start < a.end; }
inline Span HorizontalSpan(const RECT& r) { return {r.left, r.right}; }
inline Span VerticalSpan(const RECT& r) { return {r.top, r.bottom}; }

inline bool Contains(const RECT& r, POINT pt)
{
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

inline bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline Area OverlapArea(const RECT& a, const RECT& b)
{
    const Int64 w = std::min<Int64>(a.right, b.right) - std::max<Int64>(a.left, b.left);
    const Int64 h = std::min<Int64>(a.bottom, b.bottom) - std::max<Int64>(a.top, b.top);
    return w > 0 && h > 0 ? Area{w} * h : 0;
}

inline RECT Intersection(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace rect_math
