// CScreenShot: grabs a rectangle of the screen into a packed DIB and writes it
// as a BMP or JPEG file. One object serves one capture.
#pragma once

#include "../framework/String.h"

class CBitmap;
class CPalette;

class CScreenShot {
public:
    CScreenShot() {}
    ~CScreenShot() {}

    // Screen coordinates; right and bottom are exclusive. Set by the caller.
    RECT m_rcCapture;
    // Whether the last CaptureToFile's writer produced the whole file; its
    // result alone does not say, as a file that cannot be written or
    // replaced still counts as a capture made.
    bool m_bFileWritten = false;

#ifdef _WIN32
    // TRUE when the DIB was made, whatever the writer then achieved.
    BOOL CaptureToFile(LPCTSTR lpszFileName, BOOL bJPEG);
    // The capture rectangle of the screen as a packed DIB in the screen's
    // depth, the part off every screen black; NULL when it cannot be made.
    // The caller owns the block and frees it with GlobalFree.
    HANDLE CaptureToDIB();
    // A packed DIB of the bitmap in its own depth, or NULL. The caller owns
    // the block and frees it with GlobalFree.
    HANDLE ConvertToDIB(CBitmap& bitmap, DWORD dwCompression, CPalette* pPal);
#endif

    // 14-byte file header, then the whole block, in a new file that replaces
    // the one at lpszFileName only once it is whole and on the disk. FALSE,
    // with nothing on disk changed, for no DIB, a block too large for a BMP
    // file (its size must fit the header's 32 bits), a folder that takes no
    // new file, or an old file that cannot be replaced (held open by
    // another program, read-only, a folder); a failing write throws
    // CFileException, and the old file is still as it was.
    BOOL SaveAsBMP(LPCTSTR lpszFileName, HANDLE hDIB);

    // 24-bit PNG of the DIB's pixels exactly (a 32-bit DIB's fourth byte is
    // not alpha), written as SaveAsBMP writes. FALSE, with nothing on disk
    // changed, for no DIB, one of a depth or size that PNG or the block
    // does not hold, or a file that cannot be made or replaced; a failing
    // write throws CFileException.
    BOOL SaveAsPNG(LPCTSTR lpszFileName, HANDLE hDIB);

    // Baseline JFIF at a quality of 0 to 100, written as SaveAsBMP writes:
    // the file at strFileName changes only when the new one is whole. 1 on
    // success with *pstrError emptied; 0 with a message in *pstrError
    // otherwise ("Cannot open <path>" also when the old file cannot be
    // replaced).
    static int SaveAsJPEG(const BITMAPINFOHEADER* pbi, int nQuality, CString strFileName,
                          CString* pstrError);

    // Top-down rows of red, green, blue from a DIB of 1, 4, 8, 16, 24 or 32
    // bits per pixel. 1 on success, 0 with a message in *pstrError.
    static int DIBToRGBRows(const BITMAPINFOHEADER* pbi, int nRowLength, unsigned char** ppRows,
                            CString* pstrError);
    // Expands a 5-5-5 pixel into a blue, green, red, 0 quad.
    static RGBQUAD* Pixel555ToRGB(RGBQUAD* pQuad, WORD wPixel);
};
