// CWinApp: the one application object. The program's entry point calls its
// InitInstance and ends when that returns FALSE.
#pragma once

#include "Wnd.h"

// The standard Help command.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The application's own message loop, for InitInstance returning TRUE.
    virtual int Run();
    void OnHelp() {}

    // Called once by the entry point: the instance and the application
    // title (the executable's file name without its extension, unless the
    // constructor was given a name).
    void InitApplication(HINSTANCE hInstance);

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    // The application title, the caption of the program's message boxes.
    LPCWSTR m_pszAppName = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_strAppName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Whether the system is the given version of Windows or a later one. The
// system tells a program the truth up to the newest version its manifest
// names (this program's names Windows 10, which Windows 11 shares); others
// it tells Windows 8 at most.
BOOL AfxWindowsIsAtLeast(DWORD dwMajor, DWORD dwMinor, DWORD dwBuild = 0);
// No ActiveX controls are hosted; kept so that start-up reads as usual.
inline void AfxEnableControlContainer() {}
// The entry point's work: set up the application object and run it.
int AfxWinMain(HINSTANCE hInstance);
