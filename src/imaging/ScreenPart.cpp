/*
 * Clips the capture to the screen by intersection. For a capture of -100..300 on a screen of
 * 0..1920, the source starts at 0, dest.x is 100 and whole is false. With no overlap, the source
 * comes out inverted, which IsEmpty reports as empty.
 */
#include "ScreenPart.h"

#include <algorithm>

ScreenPart OnScreenPart(const RECT& capture, const RECT& screen)
{
    ScreenPart part;
    part.source = RECT{std::max(capture.left, screen.left), std::max(capture.top, screen.top),
                       std::min(capture.right, screen.right), std::min(capture.bottom, screen.bottom)};
    part.dest = POINT{part.source.left - capture.left, part.source.top - capture.top};
    part.whole = part.source.left == capture.left && part.source.top == capture.top &&
                 part.source.right == capture.right && part.source.bottom == capture.bottom;
    return part;
}
