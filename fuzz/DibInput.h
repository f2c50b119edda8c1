// Turns fuzz bytes into a packed DIB that is allocated as its header says
// (the writers' callers guarantee that), with the area capped so runs stay
// in memory. The first 40 bytes are the header, the rest fill the block.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/DibFixture.h"

constexpr int64_t kMaxArea = 1 << 20;
constexpr int64_t kMaxSide = 70000;  // beyond the JPEG library's limit

inline DibPtr DibFromFuzz(const uint8_t* data, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, data, sizeof bi);
    // The header length only moves the table; keep it within reason.
    if (bi.biSize < sizeof bi || bi.biSize > 4096)
        return nullptr;
    const int64_t w = bi.biWidth, h = bi.biHeight;
    if (w < -kMaxSide || w > kMaxSide || h < -kMaxSide || h > kMaxSide)
        return nullptr;
    const int64_t absH = h < 0 ? -h : h;
    if ((w > 0 ? w : 0) * absH > kMaxArea)
        return nullptr;
    const int64_t stride = DibStride(w > 0 ? w : 0, bi.biBitCount);
    const int64_t bytes = bi.biSize + 4 * int64_t{DibColorEntries(bi.biBitCount)} + stride * absH;
    if (bytes > (int64_t{64} << 20))
        return nullptr;
    DibPtr dib(DibBlockAlloc(static_cast<size_t>(bytes)));
    auto* p = static_cast<uint8_t*>(dib.get());
    std::memset(p, 0, static_cast<size_t>(bytes));
    std::memcpy(p, &bi, sizeof bi);
    for (int64_t i = sizeof bi, j = sizeof bi; i < bytes && size > sizeof bi; ++i, ++j)
        p[i] = data[sizeof bi + (j - sizeof bi) % (size - sizeof bi)];
    return dib;
}
