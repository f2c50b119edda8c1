#include "Clipboard.h"

#include <cstring>

#include "imaging/OpaquePixels.h"

bool PutDibOnClipboard(HWND hOwner, HANDLE hDIB)
{
    // The picture is made whole before the clipboard is opened and emptied,
    // so that nothing that can fail here costs what the clipboard holds.
    // The clipboard takes a movable block and owns it once it takes it.
    const SIZE_T bytes = ::GlobalSize(hDIB);
    HGLOBAL hCopy = bytes ? ::GlobalAlloc(GMEM_MOVEABLE, bytes) : nullptr;
    void* pCopy = hCopy ? ::GlobalLock(hCopy) : nullptr;
    if (!pCopy) {
        if (hCopy)
            ::GlobalFree(hCopy);
        return false;
    }
    std::memcpy(pCopy, hDIB, bytes);
    ::GlobalUnlock(hCopy);
    if (GiveDibToClipboard(hOwner, hCopy))
        return true;
    ::GlobalFree(hCopy);
    return false;
}

bool GiveDibToClipboard(HWND hOwner, HGLOBAL hDIB)
{
    void* pixels = ::GlobalLock(hDIB);
    if (!pixels)
        return false;
    MakeOpaque(pixels, ::GlobalSize(hDIB));
    ::GlobalUnlock(hDIB);
    // Another program may hold the clipboard for a moment (a clipboard
    // manager reading what changed): it is tried a few times.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !(opened = ::OpenClipboard(hOwner) != FALSE); ++attempt)
        ::Sleep(10);
    if (!opened)
        return false;
    const bool put = ::EmptyClipboard() && ::SetClipboardData(CF_DIB, hDIB);
    ::CloseClipboard();
    return put;
}
