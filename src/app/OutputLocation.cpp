#include "OutputLocation.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Handle.h"
#include "framework/WinApp.h"
#include "res/resource.h"

namespace {
// A narrow path of the system's code page, as the shell may hand it in its
// record or in the item list: its end is looked for within MAX_PATH bytes
// and no further.
int NarrowPath(const char* psz, CString& strPath)
{
    if (::strnlen(psz, MAX_PATH) >= MAX_PATH)
        return 0;
    strPath = CString(psz);
    return 1;
}
}  // namespace

int StrRetToPath(IShellFolder* pFolder, LPCITEMIDLIST pidl, DWORD dwFlags, CString& strPath)
{
    STRRET sr;
    if (pFolder->GetDisplayNameOf(pidl, dwFlags, &sr) != S_OK)
        return 0;
    switch (sr.uType) {
    case STRRET_WSTR: {
        const std::unique_ptr<WCHAR, void (*)(LPVOID)> owned(sr.pOleStr, ::CoTaskMemFree);
        strPath = owned.get();
        return 1;
    }
    case STRRET_OFFSET:
        return NarrowPath(reinterpret_cast<const char*>(pidl) + sr.uOffset, strPath);
    case STRRET_CSTR:
        return NarrowPath(sr.cStr, strPath);
    default:
        return 0;
    }
}

namespace {
// An item list the shell handed out, given back through its allocator.
class ShellItemList {
public:
    explicit ShellItemList(IMalloc* pMalloc) : m_pMalloc(pMalloc) {}
    ~ShellItemList()
    {
        if (m_pidl)
            m_pMalloc->Free(m_pidl);
    }
    ShellItemList(const ShellItemList&) = delete;
    ShellItemList& operator=(const ShellItemList&) = delete;

    operator LPCITEMIDLIST() const { return m_pidl; }
    LPITEMIDLIST* Receive() { return &m_pidl; }

private:
    IMalloc* m_pMalloc;
    LPITEMIDLIST m_pidl = nullptr;
};
}  // namespace

bool GetCaptureFilePath(HWND hOwner, CString& strPath)
{
    CInterfacePtr<IMalloc> pMalloc;
    if (FAILED(::SHGetMalloc(pMalloc.Receive()))) {
        strPath.Empty();
        return false;
    }
    // Any failure ends the lookup like a missing allocator. What was handed
    // out goes back in the shell's order, the reverse of this one: the
    // folder, the item list (through the allocator), the allocator.
    ShellItemList pidl(pMalloc);
    CInterfacePtr<IShellFolder> pDesktop;
    CString strDesktop;
    if (SUCCEEDED(::SHGetDesktopFolder(pDesktop.Receive())) &&
        SUCCEEDED(::SHGetSpecialFolderLocation(hOwner, CSIDL_DESKTOPDIRECTORY, pidl.Receive())) &&
        StrRetToPath(pDesktop, pidl, SHGDN_FORPARSING, strDesktop) != 0) {
        strPath = strDesktop + _T("\\ScreenShot.BMP");
        return true;
    }
    // For the message that nothing was saved: where the folder was meant to
    // be, which the shell still knows when the folder itself has gone.
    WCHAR szMeant[MAX_PATH];
    strPath = SUCCEEDED(::SHGetFolderPathW(hOwner, CSIDL_DESKTOPDIRECTORY | CSIDL_FLAG_DONT_VERIFY, nullptr,
                                           SHGFP_TYPE_CURRENT, szMeant))
                  ? CString(szMeant) + _T("\\ScreenShot.BMP")
                  : CString();
    return false;
}

namespace {

CString SystemFolderPaint()
{
    WCHAR szWinDir[MAX_PATH];
    const UINT n = ::GetWindowsDirectoryW(szWinDir, MAX_PATH);
    return n > 0 && n < MAX_PATH ? CString(szWinDir) + _T("\\system32\\mspaint.exe") : CString();
}

// Windows 11 installs Paint as an app, started through an alias in this
// per-user folder (one of the user's PATH).
CString AppAliasPaint()
{
    WCHAR szLocal[MAX_PATH];
    return SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szLocal))
               ? CString(szLocal) + _T("\\Microsoft\\WindowsApps\\mspaint.exe")
               : CString();
}

// The program that App Paths registers under hRoot: its default value,
// environment strings expanded, surrounding quotes dropped.
CString RegisteredPaint(HKEY hRoot)
{
    const WCHAR szKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mspaint.exe";
    std::wstring value;
    DWORD cb = 0;
    LSTATUS status = ::RegGetValueW(hRoot, szKey, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &cb);
    // The value may change between the calls; a few tries, then none.
    for (int tries = 0; status == ERROR_SUCCESS && tries < 3; ++tries) {
        value.assign(cb / sizeof(WCHAR) + 1, L'\0');
        cb = static_cast<DWORD>(value.size() * sizeof(WCHAR));
        status = ::RegGetValueW(hRoot, szKey, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &cb);
        if (status == ERROR_SUCCESS) {
            value.resize(std::wcslen(value.c_str()));
            if (!value.empty() && value.front() == L'"')
                value = value.substr(1, value.find(L'"', 1) - 1);
            return CString(value.c_str());
        }
        if (status == ERROR_MORE_DATA)
            status = ERROR_SUCCESS;
    }
    return CString();
}

std::vector<CString> EditorCandidates()
{
    std::vector<CString> candidates;
    for (CString strApp : {SystemFolderPaint(), AppAliasPaint(), RegisteredPaint(HKEY_CURRENT_USER),
                           RegisteredPaint(HKEY_LOCAL_MACHINE)})
        if (!strApp.IsEmpty())
            candidates.push_back(strApp);
    return candidates;
}

}  // namespace

void LaunchEditorAndWait(const CString& strPath)
{
    PROCESS_INFORMATION pi{};
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;

    const CString strCommand = _T(" \"") + strPath + _T("\"");
    BOOL created = FALSE;
    for (const CString& strApp : EditorCandidates()) {
        // CreateProcessW may write into the command line.
        std::wstring command(strCommand);
        created = ::CreateProcessW(strApp, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
        if (created)
            break;
    }
    if (!created) {
        AfxMessageBox(IDS_CANNOT_START_EDITOR, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Both handles are the program's to close; nothing is asked of the thread.
    const CKernelHandle process(pi.hProcess), thread(pi.hThread);
    // The program keeps answering while the editor runs, but takes nothing
    // from the user: a new capture would replace the file being edited.
    AfxModalWait(process, dynamic_cast<CDialog*>(AfxGetMainWnd()));
}
