/*
 * Finds the frame's largest size as a width and a height, each worked out on its own axis from the
 * monitors' combined span.
 */
#include "FrameLimits.h"

#include "RectMath.h"

using namespace rect_math;

SIZE LargestFrame(SIZE reported, const std::vector<Monitor>& monitors, const RECT& border, SIZE minimum)
{
    Span x{0, 0}, y{0, 0};
    for (size_t i = 0; i < monitors.size(); ++i) {
        const RECT& b = monitors[i].bounds;
        // The first monitor starts the span and each later one widens it, so gaps between monitors
        // count too: 0–1920 and 1920–3840 give 3840.
        x = i ? Span{std::min<Int64>(x.start, b.left), std::max<Int64>(x.end, b.right)} : HorizontalSpan(b);
        y = i ? Span{std::min<Int64>(y.start, b.top), std::max<Int64>(y.end, b.bottom)} : VerticalSpan(b);
    }
    const auto largest = [](LONG reported, Int64 span, Int64 borders, LONG minimum) {
        // A reported size of zero or less counts as none; with no monitors the spans stay 0,
        // leaving only the borders.
        const Int64 size = reported > 0 ? reported : span + borders;
        return ClampedToLong(std::max<Int64>(size, minimum));
    };
    return SIZE{largest(reported.cx, x.end - x.start, Int64{border.left} + border.right, minimum.cx),
                largest(reported.cy, y.end - y.start, Int64{border.top} + border.bottom, minimum.cy)};
}
