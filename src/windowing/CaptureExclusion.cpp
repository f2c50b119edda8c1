#include "CaptureExclusion.h"

#include "framework/SystemLibrary.h"

bool SystemCanExcludeFromCapture()
{
    // The numbers the kernel was built with. What GetVersionEx,
    // VerifyVersionInfo and RtlGetVersion report is what a compatibility
    // mode makes them report.
    using NumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);
    const auto pfn = LibraryFunction<NumbersFn>(::GetModuleHandleW(L"ntdll.dll"), "RtlGetNtVersionNumbers");
    if (!pfn)
        return false;
    DWORD major = 0, minor = 0, build = 0;
    pfn(&major, &minor, &build);
    build &= 0x0FFFFFFF;  // the top bits mark a free or checked build
    return major > 10 || (major == 10 && build >= 19041);
}

void SetExcludedFromCapture(HWND hWnd, bool excluded)
{
    static const bool canExclude = SystemCanExcludeFromCapture();
    if (canExclude)
        ::SetWindowDisplayAffinity(hWnd, excluded ? WDA_EXCLUDEFROMCAPTURE : WDA_NONE);
}
