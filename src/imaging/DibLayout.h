// Layout of a packed DIB: 40-byte header, colour table, rows bottom-up, each
// row padded to a whole number of 32-bit words.
#pragma once

#include <cstdint>

#include "../framework/WinTypes.h"

// Colour-table entries: 2^bits up to 8 bits per pixel, none above.
constexpr unsigned DibColorEntries(unsigned bitCount)
{
    return bitCount <= 8 ? 1u << bitCount : 0u;
}

// Bytes of one stored row, computed wide so that no width overflows.
constexpr int64_t DibStride(int64_t width, unsigned bitCount)
{
    return ((width * bitCount + 31) & ~int64_t{31}) / 8;
}

// Largest block whose BMP file size still fits the file header's 32 bits.
constexpr uint64_t kMaxBmpBlock = 0xFFFFFFFFull - sizeof(BITMAPFILEHEADER);

// Offset of the pixel rows from the start of the block.
inline int64_t DibBitsOffset(const BITMAPINFOHEADER& bi)
{
    return int64_t{bi.biSize} + 4 * int64_t{DibColorEntries(bi.biBitCount)};
}
