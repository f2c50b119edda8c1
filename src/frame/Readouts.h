// The texts the frame and its loupe show.
#pragma once

#include <string>

#include "framework/WinTypes.h"

// The frame's size as it is shown: "640 × 480".
std::wstring SizeReadout(const RECT& frame);
// The countdown's seconds as they are shown: "5".
std::wstring SecondsReadout(int seconds);
// A screen pixel's coordinates as the loupe shows them: "1279, 400".
std::wstring PixelReadout(POINT pixel);
