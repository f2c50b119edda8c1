/*
 * Grabs the capture rectangle from the screen into a compatible bitmap, turns it into a packed DIB
 * in global memory, and hands that to a BMP or JPEG writer. CaptureToFile calls CaptureToDIB.
 * CaptureToDIB blits the on-screen part and, on palette displays, builds a palette from the system
 * entries before calling ConvertToDIB. Several GDI and memory calls go through the one GrabCalls
 * object that TheGrabCalls returns.
 */
#include <memory>
#include <new>

#include "../framework/DC.h"
#include "../framework/Wnd.h"
#include "DibLayout.h"
#include "GrabCalls.h"
#include "ScreenPart.h"
#include "ScreenShot.h"

GrabCalls& TheGrabCalls()
{
    // A function-local static is built once, on the first call, and then shared by every caller.
    static GrabCalls calls;
    return calls;
}

namespace {

// The screen's device context with a palette selected for one conversion;
// the previous palette goes back before the context is released.
class ScreenPaletteDC {
public:
    // GetDC with a null window gives the context of the whole screen.
    explicit ScreenPaletteDC(HPALETTE hPal) : m_hDC(::GetDC(nullptr))
    {
        m_hOldPal = TheGrabCalls().SelectPalette(m_hDC, hPal, FALSE);
        ::RealizePalette(m_hDC);
    }
    // The old palette is selected back before the release, so the screen context is returned as it
    // was found.
    ~ScreenPaletteDC()
    {
        TheGrabCalls().SelectPalette(m_hDC, m_hOldPal, FALSE);
        ::ReleaseDC(nullptr, m_hDC);
    }
    // A copy would restore the palette and release the same context twice.
    ScreenPaletteDC(const ScreenPaletteDC&) = delete;
    ScreenPaletteDC& operator=(const ScreenPaletteDC&) = delete;
    HDC get() const { return m_hDC; }

private:
    HDC m_hDC;
    HPALETTE m_hOldPal;
};

}  // namespace

RECT VirtualScreenRect()
{
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The origin is negative when a monitor lies left of or above the primary one. For example, x
    // = -1920 with a width of 3840 gives right = 1920.
    return RECT{x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

HANDLE CScreenShot::CaptureToDIB()
{
    // Declared so that they go in reverse: palette, memory DC, window DC,
    // bitmap.
    CBitmap bitmap;
    CWindowDC dcScreen(CWnd::FromHandle(::GetDesktopWindow()));
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dcScreen);

    // Right and bottom are exclusive, so 100..400 is 300 pixels wide.
    const int w = m_rcCapture.right - m_rcCapture.left;
    const int h = m_rcCapture.bottom - m_rcCapture.top;
    bitmap.CreateCompatibleBitmap(&dcScreen, w, h);
    HGDIOBJ hOldBitmap = dcMem.SelectObject(&bitmap);
    // Only what lies on the virtual screen is read; the rest stays black.
    const ScreenPart part = OnScreenPart(m_rcCapture, VirtualScreenRect());
    // The black fill is needed only when part of the capture is off screen; otherwise the blit
    // covers every pixel.
    if (!part.whole)
        dcMem.PatBlt(0, 0, w, h, BLACKNESS);
    // An empty source means the capture lies wholly off screen, and the bitmap stays all black.
    if (!IsEmpty(part.source))
        dcMem.BitBlt(part.dest.x, part.dest.y, part.source.right - part.source.left,
                     part.source.bottom - part.source.top, &dcScreen, part.source.left, part.source.top, SRCCOPY);

    CPalette palette;
    // Only palette displays get a palette. Otherwise it keeps no handle, and ConvertToDIB falls
    // back to the stock default palette.
    if (TheGrabCalls().GetDeviceCaps(dcScreen, RASTERCAPS) & RC_PALETTE) {
        constexpr size_t kBytes = sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY);
        std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kBytes]);
        if (!buffer)
            throw CMemoryException();
        auto* pLogPal = reinterpret_cast<LOGPALETTE*>(buffer.get());
        // GDI expects 0x300 as the version of a LOGPALETTE.
        pLogPal->palVersion = 0x300;
        pLogPal->palNumEntries = static_cast<WORD>(
            TheGrabCalls().GetSystemPaletteEntries(dcScreen, 0, 255, pLogPal->palPalEntry));
        palette.CreatePalette(pLogPal);
    }

    HANDLE hDIB = ConvertToDIB(bitmap, BI_RGB, &palette);
    if (hDIB)
        dcMem.SelectObject(hOldBitmap);
    return hDIB;
}

BOOL CScreenShot::CaptureToFile(LPCTSTR lpszFileName, BOOL bJPEG)
{
    // The flag is cleared first, so any return before the writer finishes leaves it false.
    m_bFileWritten = false;
    CString strFileName(lpszFileName);
    CString strError("");
    HANDLE hDIB = CaptureToDIB();
    if (!hDIB)
        return FALSE;
    // The DIB is freed also when the writer throws.
    std::unique_ptr<void, HGLOBAL(WINAPI*)(HGLOBAL)> dib(hDIB, TheGrabCalls().GlobalFree);
    if (!bJPEG)
        m_bFileWritten = SaveAsBMP(lpszFileName, hDIB) != FALSE;
    else
        m_bFileWritten = SaveAsJPEG(static_cast<const BITMAPINFOHEADER*>(hDIB), 100, strFileName, &strError) == 1;
    // TRUE means only that the DIB was made; the caller must read m_bFileWritten to know whether
    // the file was written.
    return TRUE;
}

HANDLE CScreenShot::ConvertToDIB(CBitmap& bitmap, DWORD dwCompression, CPalette* pPal)
{
    if (dwCompression == BI_BITFIELDS)
        return nullptr;

    // The stock default palette stands in when no palette is given or the one given has no handle.
    HPALETTE hPal = pPal && pPal->GetSafeHandle() ? static_cast<HPALETTE>(*pPal)
                                                  : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    BITMAP bm;
    if (!bitmap.GetBitmap(&bm))
        return nullptr;

    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof(BITMAPINFOHEADER);
    bi.biWidth = bm.bmWidth;
    bi.biHeight = bm.bmHeight;
    bi.biPlanes = 1;
    // Bits per pixel is planes times bits per plane, for example 1 x 32 = 32.
    bi.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    bi.biCompression = dwCompression;
    // The header is followed by one 4-byte entry for each colour-table slot. The size is computed
    // in 64 bits so the sum cannot overflow.
    const uint64_t headerBytes = bi.biSize + 4 * uint64_t{DibColorEntries(bi.biBitCount)};

    const GrabCalls& calls = TheGrabCalls();
    // The palette stays selected for both GetDIBits calls. The destructor restores it on every
    // return, early ones included.
    ScreenPaletteDC dc(hPal);

    // The first block holds only the header and colour table. The first GetDIBits call, with no
    // bits, fills in the sizes and the table.
    HGLOBAL hDIB = calls.GlobalAlloc(GMEM_FIXED, headerBytes);
    if (!hDIB)
        return nullptr;
    auto* pbi = static_cast<BITMAPINFOHEADER*>(hDIB);
    *pbi = bi;
    calls.GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(bi.biHeight), nullptr,
                    reinterpret_cast<LPBITMAPINFO>(pbi), DIB_RGB_COLORS);
    // The header is read back from the block, so it holds what the first GetDIBits call wrote.
    bi = *pbi;

    uint64_t imageBytes = bi.biSizeImage;
    // When biSizeImage is left at 0, the size is the stride times the height. For example, 1000
    // pixels at 32 bits is 4000 bytes per row, or 4,000,000 bytes for 1000 rows.
    if (imageBytes == 0) {
        imageBytes = static_cast<uint64_t>(DibStride(bi.biWidth, bi.biBitCount)) * static_cast<uint64_t>(bi.biHeight);
        // Formats other than BI_RGB get half as much again as headroom.
        if (dwCompression != BI_RGB)
            imageBytes = imageBytes * 3 / 2;
    }
    // A block too large for a BMP file is refused like one that cannot be had.
    HGLOBAL hGrown = headerBytes + imageBytes <= kMaxBmpBlock
        ? calls.GlobalReAlloc(hDIB, static_cast<SIZE_T>(headerBytes + imageBytes), GMEM_MOVEABLE)
        : nullptr;
    // When the growth is refused or fails, the original block is still held and must be freed
    // here.
    if (!hGrown) {
        calls.GlobalFree(hDIB);
        return nullptr;
    }
    hDIB = hGrown;
    pbi = static_cast<BITMAPINFOHEADER*>(hDIB);

    // The pixels go right after the header and colour table, in the layout the first call
    // reported.
    if (!calls.GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(bi.biHeight),
                         static_cast<BYTE*>(hDIB) + headerBytes, reinterpret_cast<LPBITMAPINFO>(pbi),
                         DIB_RGB_COLORS)) {
        calls.GlobalFree(hDIB);
        return nullptr;
    }
    return hDIB;
}
