#include "OutputLocation.h"

#include <cstring>

#include "framework/Wnd.h"
#include "res/resource.h"

namespace {
// Copies a narrow string into a MAX_PATH buffer; fails rather than cut it.
int CopyPath(LPSTR pszPath, const char* psz)
{
    const size_t n = ::strnlen(psz, MAX_PATH);
    if (n >= MAX_PATH)
        return 0;
    std::memcpy(pszPath, psz, n + 1);
    return 1;
}
}  // namespace

int StrRetToPath(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, LPSTR pszPath)
{
    STRRET sr;
    if (pFolder->GetDisplayNameOf(pidl, dwFlags, &sr) != S_OK)
        return 0;
    switch (sr.uType) {
    case STRRET_WSTR: {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, sr.pOleStr, -1, pszPath, MAX_PATH, nullptr, nullptr);
        ::CoTaskMemFree(sr.pOleStr);
        return n > 0 ? 1 : 0;  // 0 also when the path does not fit
    }
    case STRRET_OFFSET:
        return CopyPath(pszPath, reinterpret_cast<const char*>(pidl) + sr.uOffset);
    case STRRET_CSTR:
        return CopyPath(pszPath, sr.cStr);
    default:
        return 0;
    }
}

bool GetCaptureFilePath(HWND hOwner, CString& strPath)
{
    IMalloc* pMalloc = nullptr;
    if (FAILED(::SHGetMalloc(&pMalloc)))
        return false;
    // Any failure ends the lookup like a missing allocator; only what was
    // handed out is given back, in the shell's order.
    IShellFolder* pDesktop = nullptr;
    LPITEMIDLIST pidl = nullptr;
    char szPath[MAX_PATH];
    const bool ok = SUCCEEDED(::SHGetDesktopFolder(&pDesktop)) &&
                    SUCCEEDED(::SHGetSpecialFolderLocation(hOwner, CSIDL_DESKTOPDIRECTORY, &pidl)) &&
                    StrRetToPath(pDesktop, pidl, SHGDN_FORPARSING, szPath) != 0;
    if (pDesktop)
        pDesktop->Release();
    if (pidl)
        pMalloc->Free(pidl);
    pMalloc->Release();
    if (ok)
        strPath = CString(szPath) + "\\ScreenShot.BMP";
    return ok;
}

void LaunchEditorAndWait(const CString& strPath)
{
    PROCESS_INFORMATION pi{};
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;

    char szWinDir[MAX_PATH];
    const UINT n = ::GetWindowsDirectoryA(szWinDir, MAX_PATH);
    BOOL created = FALSE;
    if (n > 0 && n < MAX_PATH) {
        CString strCommand = CString(" \"") + strPath + "\"";
        const CString strApp = CString(szWinDir) + "\\system32\\mspaint.exe";
        // CreateProcessA may write into the command line.
        std::string command(static_cast<LPCTSTR>(strCommand));
        created = ::CreateProcessA(strApp, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    }
    if (!created) {
        AfxMessageBox(IDS_CANNOT_START_EDITOR, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ::CloseHandle(pi.hThread);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    ::CloseHandle(pi.hProcess);
}
