#include "../framework/File.h"
#include "DibBlock.h"
#include "DibLayout.h"
#include "ScreenShot.h"

BOOL CScreenShot::SaveAsBMP(LPCTSTR lpszFileName, HANDLE hDIB)
{
    if (!hDIB)
        return FALSE;

    CFile file;
    if (!file.Open(lpszFileName, CFile::modeCreate | CFile::modeWrite))
        return FALSE;

    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(hDIB);
    const size_t blockSize = DibBlockSize(hDIB);

    BITMAPFILEHEADER bfh{};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfSize = static_cast<DWORD>(sizeof bfh + blockSize);
    bfh.bfOffBits = static_cast<DWORD>(sizeof bfh + DibBitsOffset(*pbi));

    file.Write(&bfh, sizeof bfh);
    file.Write(hDIB, static_cast<UINT>(blockSize));
    return TRUE;
}
