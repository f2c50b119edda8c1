#include "../framework/File.h"
#include "DibBlock.h"
#include "DibLayout.h"
#include "ScreenShot.h"

BOOL CScreenShot::SaveAsBMP(LPCTSTR lpszFileName, HANDLE hDIB)
{
    if (!hDIB)
        return FALSE;
    // A block whose file size the header cannot hold is refused before the
    // file is touched, as the grab refuses to make one.
    const size_t blockSize = DibBlockSize(hDIB);
    if (blockSize > kMaxBmpBlock)
        return FALSE;

    CFile file;
    if (!file.Open(lpszFileName, CFile::modeCreate | CFile::modeWrite))
        return FALSE;

    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(hDIB);

    BITMAPFILEHEADER bfh{};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfSize = static_cast<DWORD>(sizeof bfh + blockSize);
    bfh.bfOffBits = static_cast<DWORD>(sizeof bfh + DibBitsOffset(*pbi));

    file.Write(&bfh, sizeof bfh);
    file.Write(hDIB, static_cast<UINT>(blockSize));
    return TRUE;
}
