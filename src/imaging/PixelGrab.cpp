/*
 * Screen grabs into one top-down 32-bit DIB section held selected into a memory DC. Grab and
 * GrabRows first call Ready, which remakes the bitmap only when the size changes and blackens it
 * when part of the area lies off every monitor. Copy then blits only the on-screen part from the
 * screen DC, and a GdiFlush ends each grab so that Pixels() can be read at once.
 */
#include "PixelGrab.h"

#include <cstring>

#include "ScreenPart.h"

bool CPixelGrab::Make(SIZE size)
{
    // Releasing first means a failed Make leaves no bitmap behind and a zero m_size, so the next
    // Ready tries again.
    Release();
    BITMAPINFO bi{};
    // The negative height makes the rows top-down, so row 0 is the top row.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    if (!m_bitmap.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)) ||
        !m_dc.CreateCompatibleDC(nullptr)) {
        Release();
        return false;
    }
    m_old = m_dc.SelectObject(&m_bitmap);
    m_bits = static_cast<uint32_t*>(bits);
    m_size = size;
    return true;
}

void CPixelGrab::Release()
{
    // The old object goes back in before DeleteDC, so the bitmap is never deleted while it is
    // still selected.
    if (m_old)
        m_dc.SelectObject(m_old);
    m_old = nullptr;
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
    m_bits = nullptr;
    m_size = SIZE{};
}

bool CPixelGrab::Copy(HDC screen, const RECT& src, POINT dest)
{
    const ScreenPart part = OnScreenPart(src, VirtualScreenRect());
    // With nothing on any screen, the blackened bitmap is the result and counts as success.
    if (IsEmpty(part.source))
        return true;
    return ::BitBlt(m_dc, dest.x + part.dest.x, dest.y + part.dest.y, part.source.right - part.source.left,
                    part.source.bottom - part.source.top, screen, part.source.left, part.source.top,
                    SRCCOPY) != FALSE;
}

bool CPixelGrab::Ready(const RECT& r, SIZE size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    if ((size.cx != m_size.cx || size.cy != m_size.cy) && !Make(size))
        return false;
    // Only what lies on the screens is read; the rest stays black.
    if (!OnScreenPart(r, VirtualScreenRect()).whole)
        std::memset(m_bits, 0, static_cast<size_t>(size.cx) * size.cy * 4);
    return true;
}

bool CPixelGrab::Grab(const RECT& r)
{
    if (!Ready(r, SIZE{r.right - r.left, r.bottom - r.top}))
        return false;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return false;
    const bool copied = Copy(screen, r, POINT{0, 0});
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    return copied;
}

bool CPixelGrab::GrabRows(const RECT& r, const int* rows, int count)
{
    if (!Ready(r, SIZE{r.right - r.left, count}))
        return false;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return false;
    bool copied = true;
    // Each listed row is a one-pixel-high blit into bitmap row i, and the loop stops at the first
    // failed copy.
    for (int i = 0; i < count && copied; ++i)
        copied = Copy(screen, RECT{r.left, r.top + rows[i], r.right, r.top + rows[i] + 1}, POINT{0, i});
    ::ReleaseDC(nullptr, screen);
    ::GdiFlush();
    return copied;
}
