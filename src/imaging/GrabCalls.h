// The platform calls through which the conversion takes memory and the
// screen's device context. Tests replace entries to provoke the failures
// that a real desktop does not produce on demand.
#pragma once

#include "../framework/WinTypes.h"

struct GrabCalls {
    HGLOBAL(WINAPI* GlobalAlloc)(UINT, SIZE_T) = ::GlobalAlloc;
    HGLOBAL(WINAPI* GlobalReAlloc)(HGLOBAL, SIZE_T, UINT) = ::GlobalReAlloc;
    HGLOBAL(WINAPI* GlobalFree)(HGLOBAL) = ::GlobalFree;
    int(WINAPI* GetDIBits)(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT) = ::GetDIBits;
    HPALETTE(WINAPI* SelectPalette)(HDC, HPALETTE, BOOL) = ::SelectPalette;
    UINT(WINAPI* GetSystemPaletteEntries)(HDC, UINT, UINT, LPPALETTEENTRY) = ::GetSystemPaletteEntries;
    int(WINAPI* GetDeviceCaps)(HDC, int) = ::GetDeviceCaps;
};

GrabCalls& TheGrabCalls();
