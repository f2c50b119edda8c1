/*
 * Keeps the application object in a global set by its constructor, fills in its instance and
 * title, runs the message loop and answers the global accessors. AfxWinMain fixes the order:
 * InitApplication, then InitInstance, then Run, or ExitInstance directly when InitInstance fails.
 */
#include "WinApp.h"

#include "Dialog.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : L"")
{
    g_pApp = this;
    // Stays null when no name was given; InitApplication tests that null to derive the title from
    // the file name instead.
    m_pszAppName = lpszAppName ? m_strAppName.c_str() : nullptr;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

void CWinApp::InitApplication(HINSTANCE hInstance)
{
    m_hInstance = hInstance;
    if (m_pszAppName)
        return;
    // The file name in UTF-16: no byte of a double-byte character can pass
    // for a backslash, and a name outside the system's code page survives.
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW truncates and returns the buffer size when the path does not fit, so the
    // buffer doubles (MAX_PATH, then twice that) until n is smaller.
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(hInstance, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    m_strAppName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot, so "app.v2.exe" becomes "app.v2"; a dotted folder name cannot
    // interfere, since the path was already cut at the slash.
    const size_t dot = m_strAppName.rfind(L'.');
    if (dot != std::wstring::npos)
        m_strAppName.resize(dot);
    m_pszAppName = m_strAppName.c_str();
}

int CWinApp::Run()
{
    MSG msg;
    // GetMessageW returns -1 on error, so testing > 0 ends the loop on both WM_QUIT and failure.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CDialog::PreTranslateDialogMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_pApp; }
CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }
// Until InitApplication stores the instance, falls back to the executable's own module handle.
HINSTANCE AfxGetInstanceHandle() { return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : ::GetModuleHandleW(nullptr); }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL AfxWindowsIsAtLeast(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild)
{
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = dwMajor;
    version.dwMinorVersion = dwMinor;
    version.dwBuildNumber = dwBuild;
    ULONGLONG conditions = 0;
    conditions = ::VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = ::VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = ::VerSetConditionMask(conditions, VER_BUILDNUMBER, VER_GREATER_EQUAL);
    return ::VerifyVersionInfoW(&version, VER_MAJORVERSION | VER_MINORVERSION | VER_BUILDNUMBER, conditions);
}

int AfxWinMain(HINSTANCE hInstance)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return -1;
    pApp->InitApplication(hInstance);
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
