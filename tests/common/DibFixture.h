// Packed DIBs for tests, fuzzers and benchmarks, laid out like the grab's.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/DibBlock.h"
#include "imaging/DibLayout.h"

struct DibDeleter {
    void operator()(void* p) const { DibBlockFree(p); }
};
using DibPtr = std::unique_ptr<void, DibDeleter>;

// A zeroed DIB of w x h at the given depth; extra bytes pad the block's end.
inline DibPtr MakeDib(int w, int h, int bitCount, size_t extra = 0)
{
    const size_t table = 4 * DibColorEntries(static_cast<unsigned>(bitCount));
    const size_t image = static_cast<size_t>(DibStride(w, static_cast<unsigned>(bitCount))) * static_cast<size_t>(h > 0 ? h : 0);
    const size_t bytes = sizeof(BITMAPINFOHEADER) + table + image + extra;
    DibPtr dib(DibBlockAlloc(bytes));
    std::memset(dib.get(), 0, bytes);
    auto* bi = static_cast<BITMAPINFOHEADER*>(dib.get());
    bi->biSize = sizeof(BITMAPINFOHEADER);
    bi->biWidth = w;
    bi->biHeight = h;
    bi->biPlanes = 1;
    bi->biBitCount = static_cast<WORD>(bitCount);
    bi->biCompression = BI_RGB;
    return dib;
}

inline BITMAPINFOHEADER* Header(const DibPtr& dib) { return static_cast<BITMAPINFOHEADER*>(dib.get()); }
inline RGBQUAD* ColorTable(const DibPtr& dib)
{
    return reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(dib.get()) + sizeof(BITMAPINFOHEADER));
}
// Stored row r (0 is the bottom row of the picture).
inline BYTE* StoredRow(const DibPtr& dib, int r)
{
    const BITMAPINFOHEADER* bi = Header(dib);
    return static_cast<BYTE*>(dib.get()) + DibBitsOffset(*bi) + r * DibStride(bi->biWidth, bi->biBitCount);
}

inline std::vector<unsigned char> ReadFileBytes(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path, "rb")) {
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    return bytes;
}
