// Turns fuzz bytes into a packed DIB laid out as its header says (the
// writers' callers guarantee that). The first 40 bytes are the header; the
// rest, repeated, fill the block. Areas are capped small: small pictures
// reach every path of the converters and keep runs at thousands a second.
// A single row may still be long, up to beyond the JPEG library's limit of
// 65500 pixels.
#pragma once

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imaging/DibLayout.h"

constexpr int64_t kMaxArea = 1 << 12;  // 64 x 64
constexpr int64_t kMaxSide = 70000;

// The block lives in one buffer for the whole run, since fresh memory for
// every input would cost more than the rest of the run; the bytes after it
// are poisoned, so that ASan still catches any read past its end. Null when
// the header is refused.
inline const BITMAPINFOHEADER* DibFromFuzz(const uint8_t* data, size_t size)
{
    constexpr size_t kCapacity = 4096 + 1024 + 4 * kMaxSide + 64;
    alignas(16) static uint8_t arena[kCapacity];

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
    if (absH > 1 && w * absH > kMaxArea)
        return nullptr;
    const int64_t stride = DibStride(w > 0 ? w : 0, bi.biBitCount);
    const size_t bytes = static_cast<size_t>(bi.biSize + 4 * int64_t{DibColorEntries(bi.biBitCount)} + stride * absH);
    if (bytes > kCapacity - 64)
        return nullptr;

    ASAN_UNPOISON_MEMORY_REGION(arena, kCapacity);
    std::memcpy(arena, &bi, sizeof bi);
    // The rest of the input, then copies of what is filled so far.
    size_t filled = sizeof bi;
    const size_t body = std::min(size - sizeof bi, bytes - filled);
    if (size == sizeof bi) {
        std::memset(arena + filled, 0, bytes - filled);
        filled = bytes;
    }
    std::memcpy(arena + filled, data + sizeof bi, body);
    filled += body;
    while (filled < bytes) {
        const size_t n = std::min(filled - sizeof bi, bytes - filled);
        std::memcpy(arena + filled, arena + sizeof bi, n);
        filled += n;
    }
    ASAN_POISON_MEMORY_REGION(arena + bytes, kCapacity - bytes);
    return reinterpret_cast<const BITMAPINFOHEADER*>(arena);
}
