// Grabs of the screen into 32-bit pixels that code can read (blue, green,
// red, and a fourth byte of no meaning), top row first, into one bitmap
// kept for grab after grab of the same size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../framework/DC.h"
#include "../framework/Gdi.h"

class CPixelGrab {
public:
    CPixelGrab() = default;
    ~CPixelGrab() { Release(); }
    CPixelGrab(const CPixelGrab&) = delete;
    CPixelGrab& operator=(const CPixelGrab&) = delete;

    // The screen's pixels of r (screen coordinates), read as a capture's
    // grab reads them, what lies on no monitor black; false where no
    // bitmap of that size can be had.
    bool Grab(const RECT& r);
    // Rows of r only, one under the other: row i of the bitmap is row
    // rows[i] of r (0 <= rows[i] < r's height). Much cheaper than the whole
    // of r where the screen's pixels are read over a wire, as under X.
    bool GrabRows(const RECT& r, const int* rows, int count);
    const uint32_t* Pixels() const { return m_bits; }
    int Width() const { return m_size.cx; }
    int Height() const { return m_size.cy; }
    // Pixels from one row to the next.
    ptrdiff_t Stride() const { return m_size.cx; }

private:
    bool Make(SIZE size);
    // The bitmap at size for an area r of the screen, black where r lies
    // on no monitor.
    bool Ready(const RECT& r, SIZE size);
    // Copies src (screen coordinates) to dest in the bitmap, only what lies
    // on the screens; the rest must have been made black.
    bool Copy(HDC screen, const RECT& src, POINT dest);
    void Release();

    CBitmap m_bitmap;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
    SIZE m_size{};
};
