#include "Readouts.h"

#include <string>

namespace {
// The narrow conversion, widened: the library's wide formatting would bring
// the whole of its wide-character output into the program.
std::wstring Decimal(long long v)
{
    const std::string digits = std::to_string(v);
    return std::wstring(digits.begin(), digits.end());
}
}  // namespace

std::wstring SecondsReadout(int seconds) { return Decimal(seconds); }

std::wstring PixelReadout(POINT pixel) { return Decimal(pixel.x) + L", " + Decimal(pixel.y); }

std::wstring SizeReadout(const RECT& frame)
{
    return Decimal(static_cast<long long>(frame.right) - frame.left) + L" \u00D7 " +
           Decimal(static_cast<long long>(frame.bottom) - frame.top);
}
