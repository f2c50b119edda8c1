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

    // The last capture stays whole until this one is: a write that fails
    // part-way (a full disk, a drive pulled out) leaves it as it was.
    CReplacementFile file;
    if (!file.Open(lpszFileName))
        return FALSE;

    const auto* pbi = static_cast<const BITMAPINFOHEADER*>(hDIB);

    BITMAPFILEHEADER bfh{};
    bfh.bfType = 0x4D42;  // "BM"
    bfh.bfSize = static_cast<DWORD>(sizeof bfh + blockSize);
    bfh.bfOffBits = static_cast<DWORD>(sizeof bfh + DibBitsOffset(*pbi));

    file.Write(&bfh, sizeof bfh);
    file.Write(hDIB, static_cast<UINT>(blockSize));
    return file.Commit();
}
