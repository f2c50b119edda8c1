// The row loops behind DIBToRGBRows: each turns one stored row of w pixels
// into 3 x w bytes of red, green, blue, writing exactly those bytes and
// reading nothing past the row's last pixel byte. Every depth has a plain
// loop; the fast path is the quickest this processor offers for the depth,
// and gives the same bytes for every input.
#pragma once

#include <cstdint>

#include "../framework/WinTypes.h"

using RgbRowFn = void (*)(const BYTE* src, BYTE* dst, int64_t w, const RGBQUAD* table);

// For 1, 4, 8, 16, 24 and 32 bits per pixel; null for any other depth.
RgbRowFn PlainRgbRow(unsigned bitCount);
RgbRowFn FastRgbRow(unsigned bitCount);
